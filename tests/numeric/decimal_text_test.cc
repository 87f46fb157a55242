/*
 * Checks that a number's text can move from one set of format settings to another by exchanging
 * its decimal separator alone. A table fixes the exact output or the refusal for each pair of
 * settings. A second test converts the original and the rewritten text, each under its own
 * settings, and requires equal values.
 */
#include "numeric/text/decimal_text.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "numeric/text/text_to_float.h"
#include "tests/support/format_settings_cases.h"

namespace {

const TFormatSettings kPointOnly{U'.', kNoSeparator};  // a link's own form
const TFormatSettings kMomayyez{0x066B, 0x066C};       // Arabic's decimal and group marks
const TFormatSettings kNoMarks{kNoSeparator, kNoSeparator};

// From and To point at settings objects that must outlive the row. An empty Written means the
// rewrite has to be refused, which differs from writing an empty text.
struct TRewriteRow {
  const char* Name;
  const char* Text;
  const TFormatSettings* From;
  const TFormatSettings* To;
  std::optional<std::string> Written;
};

constexpr std::nullopt_t kNoNumber = std::nullopt;

// Refusal depends on the settings as much as on the text. "0,5" becomes "0.5" when From has the
// comma as its decimal mark, but is refused under kPointOnly. A group mark is refused even where
// From defines it, and so is a separator that To has no mark for.
TEST(RewriteDecimalText, ReplacesOnlyTheDecimalSeparatorOfANumber) {
  const TRewriteRow rows[] = {
      {"comma to point", "0,5", &kCommaNoBreakSpace, &kPointOnly, "0.5"},
      {"point to comma", "0.5", &kPointOnly, &kCommaNoBreakSpace, "0,5"},
      {"blanks and exponent kept", " -1,25e-3\t", &kCommaPoint, &kPointOnly, " -1.25e-3\t"},
      {"no separator", "42", &kCommaNoBreakSpace, &kPointComma, "42"},
      {"a leading mark", ",5", &kCommaNoBreakSpace, &kPointOnly, ".5"},
      {"a trailing mark", "5,", &kCommaPoint, &kPointOnly, "5."},
      {"the same settings", "1.5", &kPointComma, &kPointComma, "1.5"},
      {"a mark beyond ASCII", "2.5", &kPointOnly, &kMomayyez, "2\u066B5"},
      {"and back", "2\u066B5", &kMomayyez, &kPointOnly, "2.5"},
      {"a point under a comma", "0.5", &kCommaNoBreakSpace, &kPointOnly, kNoNumber},
      {"a comma under a point", "0,5", &kPointComma, &kCommaNoBreakSpace, kNoNumber},
      {"a comma not grouping", "0,5", &kPointOnly, &kCommaNoBreakSpace, kNoNumber},
      {"two marks", "1,2,3", &kCommaNoBreakSpace, &kPointOnly, kNoNumber},
      {"a group mark", "1\u00A0000", &kCommaNoBreakSpace, &kPointOnly, kNoNumber},
      {"empty", "", &kPointComma, &kPointOnly, kNoNumber},
      {"blank", "  ", &kPointComma, &kPointOnly, kNoNumber},
      {"a word", "abc", &kPointComma, &kPointOnly, kNoNumber},
      {"hexadecimal", "$1F", &kPointComma, &kPointOnly, kNoNumber},
      {"no UTF-8", "1\xFF", &kPointComma, &kPointOnly, kNoNumber},
      {"a comma among groups of points", "0,5", &kCommaNoBreakSpace, &kCommaPoint, "0,5"},
      {"no mark to write", "0.5", &kPointOnly, &kNoMarks, kNoNumber},
  };
  for (const auto& row : rows) {
    EXPECT_EQ(RewriteDecimalText(row.Text, *row.From, *row.To), row.Written) << row.Name;
  }
}

TEST(RewriteDecimalText, GivesTextsThatConvertToTheSameValue) {
  const char* texts[] = {"0,1",  "-0,5e300", "123456789,123456789", ",000001", "7",
                         "1,e5", " 3,25 "};
  for (const char* text : texts) {
    const auto written = RewriteDecimalText(text, kCommaNoBreakSpace, kPointComma);
    // Stops the test on a refusal, since the lines below dereference the result.
    ASSERT_TRUE(written) << text;
    Extended local = 0;
    Extended linked = 0;
    ASSERT_TRUE(TextToFloat(text, local, kCommaNoBreakSpace)) << text;
    ASSERT_TRUE(TextToFloat(*written, linked, kPointComma)) << *written;
    // Equality is exact, with no tolerance: "0,1" and "0.1" hold the same digits and must give the
    // same extended value.
    EXPECT_TRUE(local == linked) << text << " and " << *written;
  }
}

}  // namespace
