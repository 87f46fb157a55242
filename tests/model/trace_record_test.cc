// Traces handed from one core to another as bytes, and put together in curve order.
#include "model/trace_record.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "model/trace_assembly.h"
#include "plot/canvas_error.h"
#include "tests/support/double_encoding.h"
#include "tests/support/fault_text.h"

namespace {

// Turns a stored fault into text, so two exception pointers compare by what they hold and not by
// which object they point to. No fault gives the empty text, and a standard exception caught by
// the second handler, such as the bad_alloc in kFaults, gets a prefix.
std::string FaultOf(const std::exception_ptr& fault) {
  if (!fault) return "";
  try {
    std::rethrow_exception(fault);
  } catch (const Exception& e) {
    return FaultText(e);
  } catch (const std::exception& e) {
    return std::string("std::exception: ") + e.what();
  }
}

// Every fault a curve can end with, by its class and message.
const std::vector<std::exception_ptr> kFaults = {
    nullptr,
    std::make_exception_ptr(EOverflow()),
    std::make_exception_ptr(EInvalidOp()),
    std::make_exception_ptr(EDivByZero()),
    std::make_exception_ptr(EConvertError("\"x\" is an invalid float")),
    std::make_exception_ptr(ECanvasError()),
    std::make_exception_ptr(EMathError("a math error")),
    std::make_exception_ptr(EExternal("an external one")),
    std::make_exception_ptr(Exception("")),
    std::make_exception_ptr(std::bad_alloc()),
};

// Values whose bits a record must keep: signed zeros, a subnormal, the extremes.
const double kValues[] = {
    -0.0, 0.0, 0x1p-1074, 1.0 / 3, -1.7976931348623157e308, 7.205759403792794e16, -2.5};

// The trace follows from the arguments alone, so a test can rebuild or predict it. Coordinates
// reach both ends of the 32-bit range: INT32_MIN in the first point, INT32_MAX in PenEnd.
TCurveTrace Trace(int points, std::exception_ptr fault) {
  TCurveTrace t;
  for (int i = 0; i < points; ++i) {
    t.Points.push_back({25 * i - 7, INT32_MIN + 3 * i});
    t.Values.push_back(kValues[i % std::size(kValues)]);
  }
  if (fault) {
    // A trace without a fault keeps the default place and step. The remainder gives a place from 1
    // to 3: 4 points give place 2 and step 5.
    t.FaultPlace = static_cast<TFaultPlace>(1 + points % 3);
    t.FaultStep = points + 1;
  }
  t.PenEnd = {INT32_MAX, -1};
  t.Result = points % 2 ? "1.92" : "-2,5E+300 ±";
  t.Fault = std::move(fault);
  return t;
}

TEST(TraceRecordTest, TracesComeBackWithTheirPointsResultsAndFaultsClassForClass) {
  std::vector<TCurveTrace> traces;
  // The point counts run 0, 3, 6 up to 27, so the first trace is empty and the last goes through
  // kValues more than three times.
  for (std::size_t i = 0; i < kFaults.size(); ++i) traces.push_back(Trace(int(i) * 3, kFaults[i]));
  const std::vector<TCurveTrace> back = DecodeTraces(EncodeTraces(traces));
  ASSERT_EQ(back.size(), traces.size());
  for (std::size_t i = 0; i < traces.size(); ++i) {
    SCOPED_TRACE(FaultOf(traces[i].Fault));
    EXPECT_EQ(back[i].Points, traces[i].Points);
    ASSERT_EQ(back[i].Values.size(), traces[i].Values.size());
    for (std::size_t v = 0; v < traces[i].Values.size(); ++v) {
      // Compared as bits because == takes -0.0 and 0.0 for equal and would let a lost sign pass.
      EXPECT_EQ(DoubleBits(back[i].Values[v]), DoubleBits(traces[i].Values[v])) << v;
    }
    EXPECT_EQ(back[i].FaultPlace, traces[i].FaultPlace);
    EXPECT_EQ(back[i].FaultStep, traces[i].FaultStep);
    EXPECT_EQ(back[i].PenEnd, traces[i].PenEnd);
    EXPECT_EQ(back[i].Result, traces[i].Result);
    EXPECT_EQ(FaultOf(back[i].Fault), FaultOf(traces[i].Fault));
  }
  EXPECT_TRUE(DecodeTraces(EncodeTraces({})).empty());
}

TEST(TraceRecordTest, BytesThatAreNoRecordAreRefused) {
  const std::vector<std::uint8_t> record = EncodeTraces({Trace(4, kFaults[1]), Trace(0, nullptr)});
  // Covers every proper prefix, from no bytes at all to one byte short of the record.
  for (std::size_t size = 0; size < record.size(); ++size) {
    EXPECT_THROW(DecodeTraces(std::span(record).first(size)), std::invalid_argument) << size;
  }
  std::vector<std::uint8_t> longer = record;
  longer.push_back(0);
  EXPECT_THROW(DecodeTraces(longer), std::invalid_argument);
  // Only invalid_argument passes, so a bad_alloc or length_error from reserving room for such a
  // count would fail the test.
  const std::vector<std::uint8_t> huge_count = {0xFF, 0xFF, 0xFF, 0xFF};
  EXPECT_THROW(DecodeTraces(huge_count), std::invalid_argument);
}

std::vector<TCurveTrace> GroupTraces(std::size_t group, bool faulted) {
  std::vector<TCurveTrace> traces;
  for (std::size_t c = FirstCurveOfGroup(group); c < EndCurveOfGroup(group); ++c) {
    // Curve c gets c + 1 points, so the point count later tells which curve a trace belongs to. In
    // a faulted group only the last curve carries the fault.
    traces.push_back(Trace(int(c) + 1, faulted && c + 1 == EndCurveOfGroup(group)
                                           ? std::make_exception_ptr(EOverflow())
                                           : nullptr));
  }
  return traces;
}

// Arrival lists group numbers in the order they are taken. CompleteAfter runs parallel to it,
// while Faulted needs an entry for every group, even one that never arrives.
struct TArrivalCase {
  std::vector<std::size_t> Arrival;
  std::vector<bool> Faulted;        // by group
  std::vector<bool> CompleteAfter;  // after each arrival
};

const TArrivalCase kArrivals[] = {
    {{0, 1}, {false, false}, {false, true}},
    {{1, 0}, {false, false}, {false, true}},
    {{0}, {true, false}, {true}},  // the last group is moot
    {{1, 0}, {true, true}, {false, true}},
    {{1, 0}, {false, true}, {false, true}},
    {{1, 0}, {true, false}, {false, true}},
};

TEST(TraceAssemblyTest, TheRunIsDecidedByTheGroupsUpToTheFirstFaultInCurveOrder) {
  for (const TArrivalCase& c : kArrivals) {
    TTraceAssembly run;
    EXPECT_FALSE(run.Complete());
    EXPECT_THROW(run.Traces(), std::logic_error);
    for (std::size_t i = 0; i < c.Arrival.size(); ++i) {
      // A faulted group 1 arriving first does not complete the run, since group 0 may still fault
      // before it in curve order.
      run.Take(c.Arrival[i], GroupTraces(c.Arrival[i], c.Faulted[c.Arrival[i]]));
      EXPECT_EQ(run.Complete(), c.CompleteAfter[i]) << i;
    }
    // Each curve's trace is its own group's, at its place; after a faulted group, nothing.
    const std::vector<TCurveTrace> traces = run.Traces();
    ASSERT_EQ(traces.size(), kCurveCount);
    bool moot = false;
    for (std::size_t g = 0; g < kJobGroups.size(); ++g) {
      for (std::size_t c2 = FirstCurveOfGroup(g); c2 < EndCurveOfGroup(g); ++c2) {
        EXPECT_EQ(traces[c2].Points.size(), moot ? 0 : c2 + 1) << "curve " << c2;
      }
      // Set after the group's own check, because a faulted group keeps its traces and only later
      // groups must come out empty.
      moot = moot || c.Faulted[g];
    }
  }
}

TEST(TraceAssemblyTest, TracesThatAreNoGroupsAreRefused) {
  TTraceAssembly run;
  EXPECT_THROW(run.Take(0, GroupTraces(1, false)), std::logic_error);
  // The group count is one past the last valid index.
  EXPECT_THROW(run.Take(kJobGroups.size(), {}), std::logic_error);
}

}  // namespace
