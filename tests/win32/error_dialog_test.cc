#include "win32/error_dialog.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>

#include "numeric/exceptions.h"
#include "shell/error_text.h"
#include "shell/event_guard.h"
#include "shell/exit_codes.h"
#include "tests/win32/shell_fixture.h"
#include "win32/custom_form.h"
#include "win32/utf16.h"

namespace {

std::function<void(HWND)> inspect_and_answer;
bool inspected = false;

HWND OpenDialog() {
  HWND found = nullptr;
  EnumThreadWindows(
      GetCurrentThreadId(),
      [](HWND window, LPARAM result) -> BOOL {
        wchar_t name[16]{};
        GetClassNameW(window, name, 16);
        if (std::wstring(name) != L"#32770" || !IsWindowVisible(window)) return TRUE;
        *reinterpret_cast<HWND*>(result) = window;
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&found));
  return found;
}

// In ShowAndThen a dialog that an answer did not close is closed a while after it, and that is
// a failure. (A test that watches the exit code has no such watch: it would pass as Cancel.)
bool watching = false;
bool timed_out = false;
UINT_PTR watchdog = 0;
void CALLBACK OnWatchdog(HWND, UINT, UINT_PTR timer, DWORD) {
  KillTimer(nullptr, timer);
  if (const HWND dialog = OpenDialog()) {
    timed_out = true;
    EndDialog(dialog, IDCANCEL);
  }
}

// Looks at the dialog from inside its modal loop, once it is open.
void CALLBACK OnTimer(HWND, UINT, UINT_PTR timer, DWORD) {
  const HWND dialog = OpenDialog();
  if (dialog == nullptr) return;  // not yet
  KillTimer(nullptr, timer);
  inspected = true;
  inspect_and_answer(dialog);
  if (watching) watchdog = SetTimer(nullptr, 0, 10000, &OnWatchdog);
}

// Shows the real dialog over a window of its own and lets the test look at it and
// answer it while it is open.
int ShowAndThen(const std::string& text, const std::function<void(HWND)>& then) {
  inspect_and_answer = then;
  inspected = false;
  const HWND owner = CreateWindowExW(0, L"STATIC", L"owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 100,
                                     100, 400, 300, nullptr, nullptr, nullptr, nullptr);
  SetTimer(nullptr, 0, 50, &OnTimer);
  watching = true;
  timed_out = false;
  watchdog = 0;
  const int answer = ShowErrorDialog(owner, Utf8ToUtf16(text), L"talovir");
  watching = false;
  if (watchdog != 0) KillTimer(nullptr, watchdog);
  DestroyWindow(owner);
  EXPECT_TRUE(inspected);
  EXPECT_FALSE(timed_out) << "the dialog stayed open";
  return answer;
}

HWND Item(HWND dialog, int id) {
  return GetDlgItem(dialog, id);
}

bool Contains(const RECT& outer, const RECT& inner) {
  return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
         inner.bottom <= outer.bottom;
}

RECT WorkArea() {
  RECT work{};
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  return work;
}

TEST(Win32ErrorDialog, ShowsTitleIconTextAndTheTwoButtonsOkBeingTheDefault) {
  const std::string text = ErrorDialogText("\"&1%s\" is an invalid float", "\r\n");
  const int answer = ShowAndThen(text, [&](HWND dialog) {
    EXPECT_EQ(TextOf(dialog), "talovir");
    EXPECT_EQ(TextOf(Item(dialog, kErrorTextId)), text);  // as typed, read as a screen reader would
    const LONG text_style = GetWindowLongW(Item(dialog, kErrorTextId), GWL_STYLE);
    EXPECT_TRUE(text_style & ES_MULTILINE);
    EXPECT_TRUE(text_style & ES_READONLY);
    EXPECT_TRUE(GetWindowLongW(Item(dialog, kErrorIconId), GWL_STYLE) & SS_ICON);
    EXPECT_EQ(reinterpret_cast<HICON>(SendMessageW(Item(dialog, kErrorIconId), STM_GETICON, 0, 0)),
              LoadIconW(nullptr, IDI_ERROR));
    EXPECT_EQ(TextOf(Item(dialog, IDOK)), "&OK");  // O is its accelerator
    EXPECT_EQ(TextOf(Item(dialog, IDCANCEL)), "Cancel");
    EXPECT_EQ(LOWORD(SendMessageW(dialog, DM_GETDEFID, 0, 0)), IDOK);
    EXPECT_EQ(GetWindowLongW(Item(dialog, IDOK), GWL_STYLE) & BS_TYPEMASK, BS_DEFPUSHBUTTON);
    EXPECT_EQ(GetFocus(), Item(dialog, IDOK));
    EXPECT_NE(GetWindow(dialog, GW_OWNER), nullptr);  // modal over its owner
    EXPECT_FALSE(IsWindowEnabled(GetWindow(dialog, GW_OWNER)));
    SendMessageW(Item(dialog, IDOK), BM_CLICK, 0, 0);
  });
  EXPECT_EQ(answer, IDOK);
}

// How the user answers, from the keyboard or the mouse.
TEST(Win32ErrorDialog, AnswersAreOkForOkEnterAndItsAcceleratorCancelForTheRest) {
  struct TAnswer {
    const char* How;
    std::function<void(HWND)> Do;
    int Expected;
  };
  const TAnswer answers[] = {
      {"OK clicked", [](HWND d) { SendMessageW(Item(d, IDOK), BM_CLICK, 0, 0); }, IDOK},
      {"Enter", [](HWND) { PostMessageW(GetFocus(), WM_KEYDOWN, VK_RETURN, 1); }, IDOK},
      {"o", [](HWND d) { PostMessageW(Item(d, IDCANCEL), WM_CHAR, L'o', 1); }, IDOK},
      {"O", [](HWND d) { PostMessageW(Item(d, IDCANCEL), WM_CHAR, L'O', 1); }, IDOK},
      {"the O key", [](HWND d) { PostMessageW(Item(d, IDOK), WM_KEYDOWN, 'O', 1); }, IDOK},
      {"o on the text",
       [](HWND d) {
         SetFocus(Item(d, kErrorTextId));
         PostMessageW(Item(d, kErrorTextId), WM_CHAR, L'o', 1);
       },
       IDOK},
      {"Enter on the text",
       [](HWND d) {
         SetFocus(Item(d, kErrorTextId));
         PostMessageW(Item(d, kErrorTextId), WM_KEYDOWN, VK_RETURN, 1);
       },
       IDOK},
      {"Alt+O on the text",
       [](HWND d) {
         SetFocus(Item(d, kErrorTextId));
         PostMessageW(Item(d, kErrorTextId), WM_SYSCHAR, L'o', 1 | (1 << 29));
       },
       IDOK},
      {"Cancel clicked", [](HWND d) { SendMessageW(Item(d, IDCANCEL), BM_CLICK, 0, 0); }, IDCANCEL},
      {"Escape", [](HWND) { PostMessageW(GetFocus(), WM_KEYDOWN, VK_ESCAPE, 1); }, IDCANCEL},
      {"Escape on the text",
       [](HWND d) {
         SetFocus(Item(d, kErrorTextId));
         PostMessageW(Item(d, kErrorTextId), WM_KEYDOWN, VK_ESCAPE, 1);
       },
       IDCANCEL},
      {"close button", [](HWND d) { PostMessageW(d, WM_SYSCOMMAND, SC_CLOSE, 0); }, IDCANCEL},
  };
  for (const TAnswer& answer : answers) {
    EXPECT_EQ(ShowAndThen("m", answer.Do), answer.Expected) << answer.How;
  }
}

TEST(Win32ErrorDialog, AVeryLongMessageScrollsAndTheButtonsStayOnTheScreen) {
  // Longer than an edit control takes by default (32767 characters), in one line. No
  // longer: wine lays out and paints a line in a time that grows faster than its square
  // (100000 characters took 22 s of the dialog's opening, 50000 took 3.5 s).
  const std::string text =
      ErrorDialogText("\"" + std::string(40000, '9') + "\" is an invalid float", "\r\n");
  ShowAndThen(text, [&](HWND dialog) {
    EXPECT_TRUE(IsWindowVisible(dialog));
    const RECT work = WorkArea();
    RECT frame{};
    GetWindowRect(dialog, &frame);
    EXPECT_TRUE(Contains(work, frame));
    for (const int id : {IDOK, IDCANCEL}) {
      RECT button{};
      GetWindowRect(Item(dialog, id), &button);
      EXPECT_TRUE(Contains(work, button)) << id;
    }
    const HWND edit = Item(dialog, kErrorTextId);
    EXPECT_EQ(TextOf(edit), text);  // all of it, to scroll through
    // Wider than the dialog: it scrolls sideways.
    EXPECT_TRUE(GetWindowLongW(edit, GWL_STYLE) & WS_HSCROLL);
    SCROLLINFO scroll{};
    scroll.cbSize = sizeof scroll;
    scroll.fMask = SIF_ALL;
    ASSERT_TRUE(GetScrollInfo(edit, SB_HORZ, &scroll));
    EXPECT_GT(scroll.nMax - scroll.nMin + 1, static_cast<int>(scroll.nPage));
    SendMessageW(Item(dialog, IDOK), BM_CLICK, 0, 0);
  });
}

TEST(Win32ErrorDialog, AShortMessageIsShownWholeWithoutScrolling) {
  ShowAndThen(ErrorDialogText("Floating point overflow", "\r\n"), [](HWND dialog) {
    const HWND edit = Item(dialog, kErrorTextId);
    EXPECT_FALSE(GetWindowLongW(edit, GWL_STYLE) & WS_VSCROLL);
    EXPECT_EQ(SendMessageW(edit, EM_GETLINECOUNT, 0, 0), 4);
    // The last line's top lies inside the control: all four lines show.
    const LRESULT last = SendMessageW(edit, EM_LINEINDEX, 3, 0);
    const LRESULT position = SendMessageW(edit, EM_POSFROMCHAR, static_cast<WPARAM>(last), 0);
    RECT client{};
    GetClientRect(edit, &client);
    EXPECT_EQ(SendMessageW(edit, EM_GETFIRSTVISIBLELINE, 0, 0), 0);
    EXPECT_LT(static_cast<short>(HIWORD(position)), client.bottom);
    PostMessageW(dialog, WM_SYSCOMMAND, SC_CLOSE, 0);
  });
}

// A program that failed to start ends with 217 whichever way the real dialog is answered.
TEST_F(Win32ShellTest, AStartupFailureEndsWithExitCode217WhicheverWayTheDialogIsAnswered) {
  struct TAnswer {
    const char* How;
    void (*Do)(HWND);
  };
  const TAnswer answers[] = {
      {"OK clicked", [](HWND d) { SendMessageW(Item(d, IDOK), BM_CLICK, 0, 0); }},
      {"o", [](HWND d) { PostMessageW(Item(d, IDOK), WM_CHAR, L'o', 1); }},
      {"Cancel clicked", [](HWND d) { SendMessageW(Item(d, IDCANCEL), BM_CLICK, 0, 0); }},
      {"Escape", [](HWND) { PostMessageW(GetFocus(), WM_KEYDOWN, VK_ESCAPE, 1); }},
      {"close button", [](HWND d) { PostMessageW(d, WM_SYSCOMMAND, SC_CLOSE, 0); }},
  };
  application->SetMessageBox(nullptr);
  for (const TAnswer& answer : answers) {
    EXPECT_EXIT(
        {
          inspect_and_answer = answer.Do;
          SetTimer(nullptr, 0, 50, &OnTimer);
          TFailingForm* form = nullptr;
          std::_Exit(application->RunStartup([&] {
            application->Initialize();
            application->CreateForm(form);
          }));
        },
        ::testing::ExitedWithCode(kExitStartupFailed), "")
        << answer.How;
  }
}

// The real report: Cancel in the real dialog ends the process with exit code 0.
TEST_F(Win32ShellTest, CancelInTheDialogEndsTheProcessWithExitCodeZero) {
  application->SetMessageBox(nullptr);
  application->Initialize();
  EXPECT_EXIT(
      {
        inspect_and_answer = [](HWND dialog) {
          SendMessageW(Item(dialog, IDCANCEL), BM_CLICK, 0, 0);
        };
        SetTimer(nullptr, 0, 50, &OnTimer);
        application->HandleException(std::make_exception_ptr(EOverflow()));
        std::_Exit(3);  // OK would come back here
      },
      ::testing::ExitedWithCode(kExitNormal), "");
}

}  // namespace
