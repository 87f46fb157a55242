// Runs the worst case (no curve ever repeats a state) once at the N given and prints the
// process's peak resident memory, so that runs of different length can be compared.
#include <sys/resource.h>

#include <cstdio>
#include <string>

#include "model/population_run.h"
#include "numeric/fp_environment.h"
#include "numeric/text/format_settings.h"
#include "tests/support/fake_window.h"
#include "tests/support/field_row.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s N\n", argv[0]);
    return 2;
  }
  SetFloatingPointEnvironment();
  DefaultFormatSettings = {U'.', U','};
  TFakeWindow window;
  window.Fields = TFieldRow{.A = "0.99999999",
                            .B = "1",
                            .C = "0",
                            .D = "0.5",
                            .F = "0.1",
                            .G = "0.2",
                            .X1 = "0.3",
                            .Y1 = "0.5",
                            .N = argv[1]};
  PopulationRun(window);
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  std::printf("N = %s: peak resident memory %ld KiB, labels %s %s %s %s %s\n", argv[1],
              usage.ru_maxrss, window.Captions[0].c_str(), window.Captions[1].c_str(),
              window.Captions[2].c_str(), window.Captions[3].c_str(), window.Captions[4].c_str());
}
