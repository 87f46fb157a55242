/*
 * Checks that ReadLocaleFormatSettings takes both separators from the locale named in LC_ALL, for
 * five locales. A child process per case sets the variable before the first read, then reports
 * through its exit code: 0 when both separators match and the floating-point environment is still
 * the one the run needs, 1 otherwise.
 */
#include "qt/locale_settings.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "numeric/fp_environment.h"
#include "tests/support/fp_environment_testing.h"

namespace {

struct TLocaleCase {
  const char* Locale;
  char32_t DecimalSeparator, ThousandSeparator;
};

// The locale is read once per process, so each case runs in a process of its own.
TEST(ReadLocaleFormatSettings, TakesTheSeparatorsOfTheUsersLocale) {
  // "threadsafe" starts the test program afresh for each child, so no locale already read in the
  // parent is inherited.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  const TLocaleCase cases[] = {
      {"C", U'.', U','},
      {"en_US.UTF-8", U'.', U','},
      {"de_DE.UTF-8", U',', U'.'},
      {"ru_RU.UTF-8", U',', U'\u00A0'},
      {"de_CH.UTF-8", U'.', U'\u2019'},
  };
  for (const TLocaleCase& c : cases) {
    EXPECT_EXIT(
        {
          setenv("LC_ALL", c.Locale, 1);
          SetFloatingPointEnvironment();
          const TFormatSettings settings = ReadLocaleFormatSettings();
          const bool kept = FloatingPointEnvironmentText() == RunEnvironmentText();
          std::_Exit(settings.DecimalSeparator == c.DecimalSeparator &&
                             settings.ThousandSeparator == c.ThousandSeparator && kept
                         ? 0
                         : 1);
        },
        ::testing::ExitedWithCode(0), "")
        << c.Locale;
  }
}

}  // namespace
