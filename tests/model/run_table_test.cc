// The table of whole runs made on x86-64 by the step-by-step reference with the x87 unit
// (tests/model/run_table.inc): on every machine, with whichever Extended it has, the
// program must draw and write each row's picture, labels and fault; with the software
// type, the recurrences stepped alone must end on each row's bits.
#include "tests/support/run_table.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "model/population_run.h"
#include "numeric/extended/extended.h"
#include "tests/support/grouped_run.h"

namespace {

// The rows as literals, which compile to data; the tests compare them as strings.
constexpr TLiteralRunTableRow kRunTableLiterals[] = {
#include "tests/model/run_table.inc"
};
const std::vector<TRunTableRow> kRunTable = Owned(kRunTableLiterals);

TEST(RunTableTest, TheProgramLeavesEachRowsLabelsFaultAndPicture) {
  for (const TRunTableRow& row : kRunTable) {
    SCOPED_TRACE(row.What);
    const TRunSeen seen = SeeRun(row.Fields, [](TRunWindow& w) { PopulationRun(w); });
    EXPECT_EQ(seen.Captions, row.Captions);
    EXPECT_EQ(seen.Fault, row.Fault);
    EXPECT_EQ(seen.PictureHash, row.PictureHash);
  }
}

// The page with a worker for each job group: whichever group's traces come first.
TEST(RunTableTest, TheRunInGroupsTracedApartLeavesEachRowsLabelsFaultAndPicture) {
  for (const std::vector<std::size_t>& arrival : GroupArrivals()) {
    for (const TRunTableRow& row : kRunTable) {
      SCOPED_TRACE(row.What + ", group " + std::to_string(arrival.front()) + " first");
      const TRunSeen seen =
          SeeRun(row.Fields, [&arrival](TRunWindow& w) { RunInGroupsApart(w, arrival); });
      EXPECT_EQ(seen.Captions, row.Captions);
      EXPECT_EQ(seen.Fault, row.Fault);
      EXPECT_EQ(seen.PictureHash, row.PictureHash);
    }
  }
}

#if TALOVIR_EXTENDED_IS_SOFT
// The column was written by the step-by-step run with the x87 unit; here the same run
// computes with the software type and must end on the same bits. (Where the x87 unit
// computes, the byte-for-byte test below makes the column again.)
TEST(RunTableTest, SteppingEndsOnEachRowsBits) {
  for (const TRunTableRow& row : kRunTable) {
    SCOPED_TRACE(row.What);
    EXPECT_EQ(FinalBits(row.Fields), row.FinalBits);
  }
}
#else
}  // namespace

// The committed file's bytes, compiled in by tests/model/CMakeLists.txt.
extern const unsigned char kCommittedRunTable[];
extern const std::size_t kCommittedRunTableSize;

namespace {

// Where the table was made, it is made again and must come out byte for byte: a change to
// the inputs, the reference or the file that was not regenerated fails here.
TEST(RunTableTest, TheCommittedTableIsTheReferencesOwn) {
  std::vector<TRunTableRow> rows;
  for (const TRunTableInput& input : RunTableInputs()) rows.push_back(ComputeRunTableRow(input));
  ASSERT_EQ(rows.size(), std::size(kRunTable));
  for (std::size_t i = 0; i < rows.size(); ++i) {
    EXPECT_TRUE(rows[i] == kRunTable[i]) << "row " << i << " (" << rows[i].What << ") differs";
  }
  const std::string committed(reinterpret_cast<const char*>(kCommittedRunTable),
                              kCommittedRunTableSize);
  EXPECT_TRUE(FormatRunTable(rows) == committed)
      << "tests/model/run_table.inc is stale: regenerate it as its header says";
}
#endif

}  // namespace
