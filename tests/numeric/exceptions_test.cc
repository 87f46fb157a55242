/*
 * Raises each numeric fault through a stored callable, catches it as Exception and checks its
 * message, its base class and whether it counts as external. Catching by reference keeps the
 * thrown object's own type, which the base checks rely on.
 */
#include "numeric/exceptions.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

template <class T>
bool IsA(const Exception& e) {
  // The pointer form yields null on a mismatch, where a reference cast would throw.
  return dynamic_cast<const T*>(&e) != nullptr;
}

struct TFaultRow {
  std::function<void()> Raise;
  std::string Message;
  bool (*UnderItsBase)(const Exception&);
  bool External;
};

// The report catches by the bases, so each fault must be found under them.
TEST(Exceptions, FaultsCarryTheirMessagesUnderTheirBases) {
  const TFaultRow rows[] = {
      {[] { throw EInvalidOp(); }, "Invalid floating point operation", IsA<EMathError>, true},
      {[] { throw EOverflow(); }, "Floating point overflow", IsA<EMathError>, true},
      {[] { throw EDivByZero(); }, "Division by zero", IsA<EInterror>, true},
      {[] { throw EConvertError("\"x\" is an invalid float"); }, "\"x\" is an invalid float",
       IsA<EConvertError>, false},  // under Exception alone: caught as one below
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.Message);
    try {
      row.Raise();
      // Reached only if Raise returns normally; otherwise a missing throw would pass unnoticed.
      ADD_FAILURE() << "nothing was raised";
    } catch (const Exception& e) {
      EXPECT_EQ(e.Message, row.Message);
      EXPECT_STREQ(e.what(), row.Message.c_str());
      EXPECT_TRUE(row.UnderItsBase(e));
      EXPECT_EQ(IsA<EExternal>(e), row.External);
    }
  }
}

}  // namespace
