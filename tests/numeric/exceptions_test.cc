#include "numeric/exceptions.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

struct TFaultRow {
  std::function<void()> Raise;
  std::string Message;
};

// The report catches by the bases, so each fault must be found under them.
TEST(Exceptions, FaultsCarryTheirMessagesUnderTheirBases) {
  const TFaultRow rows[] = {
      {[] { throw EInvalidOp(); }, "Invalid floating point operation"},
      {[] { throw EOverflow(); }, "Floating point overflow"},
  };
  for (const auto& row : rows) {
    try {
      row.Raise();
    } catch (const EMathError& e) {
      EXPECT_EQ(e.Message, row.Message);
      EXPECT_NE(dynamic_cast<const EExternal*>(&e), nullptr);
      EXPECT_STREQ(e.what(), row.Message.c_str());
    }
  }
  try {
    throw EDivByZero();
  } catch (const EInterror& e) {
    EXPECT_EQ(e.Message, "Division by zero");
    EXPECT_NE(dynamic_cast<const EExternal*>(&e), nullptr);
  }
  try {
    throw EConvertError("\"x\" is an invalid float");
  } catch (const Exception& e) {
    EXPECT_EQ(dynamic_cast<const EExternal*>(&e), nullptr);
  }
}

}  // namespace
