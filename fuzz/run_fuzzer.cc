// libFuzzer target for a whole press of the start button: nine field texts in, raster,
// labels, pen and fault out. The program's run must never crash and must leave exactly
// what the run transcribed step by step leaves, in a first run and in a second one that
// starts from what the first left.
//
// The first byte chooses the separators; the rest holds the field texts a, b, c, d, f, g,
// X1, Y1, N one to a line.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "model/population_run.h"
#include "numeric/exceptions.h"
#include "numeric/fp_environment.h"
#include "numeric/text/format_settings.h"
#include "numeric/text/str_to_int.h"
#include "tests/support/reference_run.h"
#include "tests/support/run_outcome.h"

namespace {
// Longer runs only repeat what shorter ones show, and the step by step run is slow there.
constexpr std::int32_t kLargestN = 3000;

bool StepsWithinReach(const std::string& text) {
  try {
    return StrToInt(text) <= kLargestN;
  } catch (const EConvertError&) {
    return true;
  }
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  SetFloatingPointEnvironment();
  DefaultFormatSettings =
      data[0] % 2 == 0 ? TFormatSettings{U'.', U','} : TFormatSettings{U',', U'\u00A0'};
  std::array<std::string, kFieldCount> fields;
  std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);
  for (std::string& field : fields) {
    const std::size_t end = std::min(rest.find('\n'), rest.size());
    field = rest.substr(0, end);
    rest.remove_prefix(std::min(end + 1, rest.size()));
  }
  if (!StepsWithinReach(fields[FieldIndex(TField::EditN)])) return 0;

  TFakeWindow program, reference;
  program.Fields = reference.Fields = fields;
  for (int run = 1; run <= 2; ++run) {
    const TRunOutcome actual = RunAndCapture(program, [](TRunWindow& w) { PopulationRun(w); });
    const TRunOutcome expected = RunAndCapture(reference, ReferenceRun);
    if (!(actual == expected)) {
      std::fprintf(stderr, "run %d differs: %s\n", run, FirstDifference(actual, expected).c_str());
      std::abort();
    }
  }
  return 0;
}
