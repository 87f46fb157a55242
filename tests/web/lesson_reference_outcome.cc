// The lesson figures' CSV files as the page must write them, from the native side, for the
// browser tests (explore_test.py):
//   talovir_web_lesson_reference < REQUESTS
// one request a line, tab-separated: the series (phase, cobweb, precision or orbit), for
// cobweb and precision the model (1 to 3), for orbit the model, the parameter (a, b or c),
// from, to, M, T and K; then the window's nine field texts (decimal point "."). For each,
// the reference's CSV (tests/support/lesson_reference.h: the values as their bits, "#" and
// 16 hex digits, "$" and 8 for a float) and a line "end". A field that does not convert
// gives "fault" and its text in place of the CSV.
#include <cstdlib>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "numeric/exceptions.h"
#include "numeric/fp_environment.h"
#include "numeric/store_double.h"
#include "numeric/text/format_settings.h"
#include "numeric/text/str_to_int.h"
#include "numeric/text/text_to_float.h"
#include "tests/support/fault_text.h"
#include "tests/support/lesson_reference.h"

namespace {
std::vector<std::string> Split(const std::string& line) {
  std::vector<std::string> fields;
  std::stringstream in(line);
  std::string field;
  while (std::getline(in, field, '\t')) fields.push_back(field);
  if (!line.empty() && line.back() == '\t') fields.emplace_back();
  return fields;
}

double Read(const std::string& text) {
  return StoreDouble(StrToFloat(text));
}

// The window's fields as the reference run reads them: a to f, g before f, then X1, Y1, N.
TReferenceStart Start(const std::vector<std::string>& f, std::size_t at) {
  TReferenceStart s;
  s.A = Read(f.at(at));
  s.B = Read(f.at(at + 1));
  s.C = Read(f.at(at + 2));
  s.D = Read(f.at(at + 3));
  s.G = Read(f.at(at + 5));
  s.F = Read(f.at(at + 4));
  s.X = Read(f.at(at + 6));
  s.Y = Read(f.at(at + 7));
  s.N = StrToInt(f.at(at + 8));
  return s;
}

std::string Csv(const std::vector<std::string>& f) {
  const std::string& series = f.at(0);
  if (series == "phase") return ReferencePhaseCsv(Start(f, 1));
  if (series == "cobweb") return ReferenceCobwebCsv(Start(f, 2), std::stoi(f.at(1)));
  if (series == "precision") return ReferencePrecisionCsv(Start(f, 2), std::stoi(f.at(1)));
  TReferenceOrbit o;
  o.Curve = std::stoi(f.at(1));
  o.Parameter = f.at(2).at(0);
  o.From = Read(f.at(3));
  o.To = Read(f.at(4));
  o.M = StrToInt(f.at(5));
  o.T = StrToInt(f.at(6));
  o.K = StrToInt(f.at(7));
  return ReferenceOrbitCsv(Start(f, 8), o);
}
}  // namespace

int main() {
  SetFloatingPointEnvironment();
  DefaultFormatSettings = {U'.', U','};
  std::string line;
  while (std::getline(std::cin, line)) {
    try {
      std::cout << Csv(Split(line));
    } catch (const Exception& e) {
      std::cout << "fault\t" << FaultText(e) << "\n";
    }
    std::cout << "end\n";
  }
  return 0;
}
