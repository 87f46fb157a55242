// Run once per locale, with LC_ALL set by the test's registration: wine gives the Windows
// program the Unix locale as its user locale.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "numeric/fp_environment.h"
#include "tests/support/field_row.h"
#include "tests/support/fp_environment_testing.h"
#include "tests/win32/shell_fixture.h"
#include "win32/form1.h"
#include "win32/locale_settings.h"
#include "win32/utf16.h"

namespace {

struct TLocaleCase {
  std::string Locale;
  char32_t DecimalSeparator, ThousandSeparator;
};

const TLocaleCase kCases[] = {
    {"C", U'.', U','},
    {"ru_RU.UTF-8", U',', U'\u00A0'},
    {"de_CH.UTF-8", U'.', U'\u2019'},
};

const TLocaleCase& ThisLocale() {
  const char* name = std::getenv("LC_ALL");
  for (const TLocaleCase& c : kCases) {
    if (name != nullptr && c.Locale == name) return c;
  }
  ADD_FAILURE() << "no case for LC_ALL=" << (name ? name : "(unset)");
  return kCases[0];
}

TEST(Win32Locale, SeparatorsAreTheFirstCharactersOfTheUsersSymbols) {
  const TLocaleCase& expected = ThisLocale();
  SetFloatingPointEnvironment();
  const TFormatSettings settings = ReadLocaleFormatSettings();
  EXPECT_EQ(settings.DecimalSeparator, expected.DecimalSeparator);
  EXPECT_EQ(settings.ThousandSeparator, expected.ThousandSeparator);
  EXPECT_EQ(FloatingPointEnvironmentText(), RunEnvironmentText());  // kept across the query
}

// The application reads the locale when it is made; a run then reads and writes numbers
// with its decimal separator and refuses its grouping character.
TEST_F(Win32ShellTest, ARunReadsAndShowsNumbersWithTheLocalesSeparator) {
  const TLocaleCase& locale = ThisLocale();
  const std::string point =
      Utf16ToUtf8(std::wstring(1, static_cast<wchar_t>(locale.DecimalSeparator)));
  application->Initialize();
  application->CreateForm(Form1);
  const auto Run = [&](const TFieldRow& fields) {
    for (std::size_t i = 0; i < kFieldCount; ++i) {
      SetWindowTextW(Form1->Edit(static_cast<TField>(i)),
                     Utf8ToUtf16(fields[static_cast<TField>(i)]).c_str());
    }
    // The button's own notice of a click, sent to the window. A BM_CLICK counts only if
    // the button takes the focus and the mouse capture and keeps them until it lets go;
    // taking the focus activates this never-shown window, which the desktop, another
    // process, may deactivate meanwhile, and under load the click was lost. The button's
    // click is the window tests' (form1_test.cc); here it is the run in this locale.
    SendMessageW(Form1->Handle(), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(Form1->Button1), BN_CLICKED),
                 reinterpret_cast<LPARAM>(Form1->Button1));
  };
  Run({.A = "2",
       .B = "0" + point + "5",
       .C = "0" + point + "1",
       .D = "0" + point + "8",
       .F = "0" + point + "2",
       .G = "0" + point + "3",
       .X1 = "1",
       .Y1 = "1",
       .N = "4"});
  ASSERT_TRUE(shown.empty()) << shown[0].Text;
  const std::array<const char*, kResultLabelCount> labels =
      std::to_array({"16", "2", "1#89", "1#23", "1#92"});
  for (std::size_t i = 0; i < kResultLabelCount; ++i) {
    std::string expected = labels[i];
    if (const auto mark = expected.find('#'); mark != std::string::npos) {
      expected.replace(mark, 1, point);
    }
    EXPECT_EQ(TextOf(Form1->ResultLabel(static_cast<TResultLabel>(i))), expected);
  }

  const std::string grouped =
      "1" + Utf16ToUtf8(std::wstring(1, static_cast<wchar_t>(locale.ThousandSeparator))) + "000";
  Run({grouped, "0", "0", "0", "0", "0", "1", "1", "4"});
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0].Text.substr(0, grouped.size() + 2), "\"" + grouped + "\"");
  Form1 = nullptr;
}

}  // namespace
