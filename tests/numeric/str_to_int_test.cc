/*
 * Runs StrToInt over a table of texts, each with its 32-bit value or a refusal, and then checks
 * the wording of the exception that a refusal throws.
 */
#include "numeric/text/str_to_int.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "numeric/exceptions.h"

namespace {

// Turns only EConvertError into an empty result; another exception type would escape and fail the
// test.
std::optional<std::int32_t> Convert(const std::string& text) {
  try {
    return StrToInt(text);
  } catch (const EConvertError&) {
    return std::nullopt;
  }
}

struct TIntRow {
  std::string Text;
  std::optional<std::int32_t> Value;
};

TEST(StrToInt, ReadsEveryBaseAndRange) {
  // Decimal texts must fit the signed range, while prefixed ones may fill all 32 bits and wrap:
  // $FFFFFFFF is -1, so -$FFFFFFFF is 1. Leading blanks count towards the length: 253 of them plus
  // "42" make 255 characters and pass, one more is refused.
  const TIntRow rows[] = {
      {"42", 42},
      {"  42", 42},
      {"\t42", 42},
      {"+42", 42},
      {"0042", 42},
      {"0", 0},
      {"-0", 0},
      {"42 ", std::nullopt},
      {"\n42", std::nullopt},
      {"-42", -42},
      {"$2A", 42},
      {"$2a", 42},
      {"0x2A", 42},
      {"0X2a", 42},
      {"X2a", 42},
      {"x2A", 42},
      {"&52", 42},
      {"%101010", 42},
      {"-$2A", -42},
      {"$-2A", std::nullopt},
      {"$0002A", 42},
      {"2147483647", 2147483647},
      {"2147483648", std::nullopt},
      {"-2147483648", INT32_MIN},
      {"-2147483649", std::nullopt},
      {"99999999999999999999", std::nullopt},
      {"$80000000", INT32_MIN},
      {"$FFFFFFFF", -1},
      {"-$FFFFFFFF", 1},
      {"$100000000", std::nullopt},
      {"%11111111111111111111111111111111", -1},
      {"%2", std::nullopt},
      {"&8", std::nullopt},
      {"$G", std::nullopt},
      {"4.0", std::nullopt},
      {"4,0", std::nullopt},
      {"4e1", std::nullopt},
      {"", std::nullopt},
      {"-", std::nullopt},
      {"$", std::nullopt},
      {"0x", std::nullopt},
      {"+-1", std::nullopt},
      {"- 1", std::nullopt},
      {"\u0664\u0662", std::nullopt},
      {std::string(253, ' ') + "42", 42},
      {std::string(254, ' ') + "42", std::nullopt},
  };
  for (const auto& row : rows) EXPECT_EQ(Convert(row.Text), row.Value) << '"' << row.Text << '"';
}

TEST(StrToInt, QuotesTheTextWithItsBlanks) {
  for (const std::string text : {"42 ", "", "  ", "%x", "1e5"}) {
    try {
      StrToInt(text);
      ADD_FAILURE() << text;
    } catch (const EConvertError& e) {
      // The text is quoted untrimmed, so "42 " keeps its trailing blank in the message.
      EXPECT_EQ(e.Message, "\"" + text + "\" is an invalid integer");
    }
  }
}

}  // namespace
