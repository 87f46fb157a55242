// Writes tests/model/run_table.inc to standard output: every row of the run table as the
// step-by-step reference computes it with the x87 unit's arithmetic.
#include <cstdio>
#include <vector>

#include "numeric/extended/extended.h"
#include "numeric/fp_environment.h"
#include "tests/support/run_table.h"

int main() {
#if TALOVIR_EXTENDED_IS_SOFT
  std::fputs(
      "The run table is made with the x87 unit: build on x86-64 without "
      "TALOVIR_SOFT_EXTENDED.\n",
      stderr);
  return 1;
#else
  SetFloatingPointEnvironment();
  std::vector<TRunTableRow> rows;
  for (const TRunTableInput& input : RunTableInputs()) rows.push_back(ComputeRunTableRow(input));
  const std::string text = FormatRunTable(rows);
  return std::fwrite(text.data(), 1, text.size(), stdout) == text.size() ? 0 : 1;
#endif
}
