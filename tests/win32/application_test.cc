/*
 * Drives the application object through startup, message loop and failure reports, and reads the
 * icon, manifest and version resources of the running module. The loop tests post their messages
 * before they call Run, because Run holds the thread until the window is closed. Reports are
 * checked through the texts and captions gathered in shown, and the tests that fill Form1 set it
 * back to null at their end.
 */
#include "win32/application.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <stdexcept>

#include "numeric/exceptions.h"
#include "numeric/fp_environment.h"
#include "plot/color.h"
#include "shell/exit_codes.h"
#include "tests/support/field_row.h"
#include "tests/support/fp_environment_testing.h"
#include "tests/win32/shell_fixture.h"
#include "win32/form1.h"
#include "win32/utf16.h"

namespace {

// What follows the message in a report: an empty line, then the two choices. The breaks are CR LF
// because an edit control does not by default break a line at a bare LF.
const std::string kTail =
    "\r\n\r\nPress OK to ignore and risk data corruption.\r\nPress Cancel to kill the program.";

TEST_F(Win32ShellTest, ReportIsTitledWithTheProgramsFileNameAndBreaksLinesForAnEditControl) {
  application->Initialize();
  application->HandleException(std::make_exception_ptr(EOverflow()));
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].Text, "Floating point overflow." + kTail);
  // Title and caption follow the file name of the running program, here the test executable
  // without its extension, so renaming that target changes the expected text.
  EXPECT_EQ(shown[0].Caption, "talovir_win32_tests");
  EXPECT_EQ(application->GetTitle(), "talovir_win32_tests");
}

TEST_F(Win32ShellTest, StartupKeepsTheFloatingPointEnvironmentAndGivesTheWindowTheIcon) {
  EXPECT_EQ(FloatingPointEnvironmentText(), RunEnvironmentText());
  application->Initialize();
  application->CreateForm(Form1);
  // Compared again because creating a window runs system code on this thread, which could leave
  // another rounding or precision behind.
  EXPECT_EQ(FloatingPointEnvironmentText(), RunEnvironmentText());
  const HWND form = Form1->Handle();
  const auto big = reinterpret_cast<HICON>(SendMessageW(form, WM_GETICON, ICON_BIG, 0));
  const auto small = reinterpret_cast<HICON>(SendMessageW(form, WM_GETICON, ICON_SMALL, 0));
  EXPECT_NE(big, nullptr);
  EXPECT_NE(small, nullptr);
  ICONINFO info{};
  ASSERT_TRUE(GetIconInfo(small, &info));
  BITMAP bitmap{};
  GetObjectW(info.hbmColor, sizeof bitmap, &bitmap);
  EXPECT_EQ(bitmap.bmWidth, GetSystemMetrics(SM_CXSMICON));
  // GetIconInfo makes new bitmaps for the caller, who has to delete both.
  DeleteObject(info.hbmColor);
  DeleteObject(info.hbmMask);
  EXPECT_FALSE(IsWindowVisible(form));  // hidden until Run shows it
  Form1 = nullptr;
}

// The icon resource that the window's icons come from holds the six sizes.
TEST(Win32Resources, MainIconHasSixImagesAndTheVersionIsTheProjects) {
  const HMODULE module = GetModuleHandleW(nullptr);
  const HRSRC group = FindResourceW(module, L"MAINICON", RT_GROUP_ICON);
  ASSERT_NE(group, nullptr);
  const auto* directory =
      static_cast<const std::uint8_t*>(LockResource(LoadResource(module, group)));
  ASSERT_NE(directory, nullptr);
  // The group starts with a six-byte header whose last two bytes are the image count, low byte
  // first. Entries of 14 bytes follow, each beginning with its width, so the third image's width
  // is at byte 6 + 14 * 2 = 34.
  const int count = directory[4] | directory[5] << 8;
  std::vector<int> sizes;
  for (int i = 0; i < count; ++i) {
    const int width = directory[6 + 14 * i];  // 0 stands for 256
    sizes.push_back(width == 0 ? 256 : width);
  }
  // Sorting through reverse iterators puts the largest first, so the order of the images in the
  // resource does not matter.
  std::sort(sizes.rbegin(), sizes.rend());
  EXPECT_EQ(sizes, (std::vector<int>{256, 128, 64, 48, 32, 16}));

  const HRSRC manifest = FindResourceW(module, MAKEINTRESOURCEW(1), RT_MANIFEST);
  ASSERT_NE(manifest, nullptr);
  // Resource data carries no terminating null, so the length has to come from SizeofResource.
  const std::string text(static_cast<const char*>(LockResource(LoadResource(module, manifest))),
                         SizeofResource(module, manifest));
  EXPECT_NE(text.find("Microsoft.Windows.Common-Controls"), std::string::npos);
  EXPECT_NE(text.find("asInvoker"), std::string::npos);

  const HRSRC version = FindResourceW(module, MAKEINTRESOURCEW(1), RT_VERSION);
  ASSERT_NE(version, nullptr);
  const auto* block = LockResource(LoadResource(module, version));
  VS_FIXEDFILEINFO* fixed = nullptr;
  UINT length = 0;
  ASSERT_TRUE(VerQueryValueW(block, L"\\", reinterpret_cast<void**>(&fixed), &length));
  const std::string expected = TALOVIR_VERSION;
  // Each DWORD packs two 16-bit numbers: MS 0x00010002 with LS 0x00030000 reads as "1.2.3". The
  // fourth number, the low word of LS, is not compared.
  const std::string actual = std::to_string(HIWORD(fixed->dwFileVersionMS)) + "." +
                             std::to_string(LOWORD(fixed->dwFileVersionMS)) + "." +
                             std::to_string(HIWORD(fixed->dwFileVersionLS));
  EXPECT_EQ(actual, expected);
}

TEST_F(Win32ShellTest, ClosingTheMainWindowEndsTheLoopWithExitCodeZero) {
  const int exit_code = application->RunStartup([&] {
    application->Initialize();
    application->CreateForm(Form1);
    // Posted, not sent: the message waits in the queue until Run takes it, so the close happens
    // inside the loop.
    PostMessageW(Form1->Handle(), WM_CLOSE, 0, 0);
    application->Run();
  });
  EXPECT_EQ(exit_code, kExitNormal);
  EXPECT_TRUE(application->Terminated());
  EXPECT_EQ(application->MainForm()->Handle(), nullptr);
  Form1 = nullptr;
}

TEST_F(Win32ShellTest, AFailureWhileTheWindowIsBuiltIsReportedThenExitCode217) {
  // Starts as a non-null dummy that is not dereferenced here, so finding null afterwards proves
  // that CreateForm wrote it.
  TFailingForm* form = reinterpret_cast<TFailingForm*>(1);
  const int exit_code = application->RunStartup([&] {
    application->Initialize();
    application->CreateForm(form);
  });
  EXPECT_EQ(exit_code, kExitStartupFailed);
  EXPECT_EQ(form, nullptr);
  EXPECT_EQ(application->MainForm(), nullptr);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].Text, "\"x\" is an invalid float." + kTail);
}

// The program's own window in the running loop: a press with empty fields, OK, then the
// worked example; then the window is closed.
TEST_F(Win32ShellTest, FailedRunIsReportedAndTheNextRunWorks) {
  DefaultFormatSettings = {U'.', U','};
  const int exit_code = application->RunStartup([&] {
    application->Initialize();
    application->CreateForm(Form1);
    PostMessageW(Form1->Button1, BM_CLICK, 0, 0);
    // Called while the report of the first press is up. It fills the fields at once but posts the
    // click, so the second run waits until the loop fetches it. Posted messages keep their order,
    // so the close comes after that click.
    OnDialog = [&] {
      const TFieldRow fields = {.A = "2",
                                .B = "0.5",
                                .C = "0.1",
                                .D = "0.8",
                                .F = "0.2",
                                .G = "0.3",
                                .X1 = "1",
                                .Y1 = "1",
                                .N = "4"};
      for (std::size_t i = 0; i < kFieldCount; ++i) {
        SetWindowTextW(Form1->Edit(static_cast<TField>(i)),
                       Utf8ToUtf16(fields[static_cast<TField>(i)]).c_str());
      }
      PostMessageW(Form1->Button1, BM_CLICK, 0, 0);
      PostMessageW(Form1->Handle(), WM_CLOSE, 0, 0);
    };
    application->Run();
  });
  EXPECT_EQ(exit_code, kExitNormal);
  // One report for two presses: the first failed on an empty field and the second raised nothing.
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].Text, "\"\" is an invalid float." + kTail);
  // The second run drew all five curves: the pen has the last one's colour.
  ASSERT_TRUE(Form1->Image1->HasPicture());
  EXPECT_EQ(Form1->Canvas().Pen.Color, clYellow);
  Form1 = nullptr;
}

}  // namespace
