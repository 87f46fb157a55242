#include "tests/support/run_table.h"

#include "numeric/exceptions.h"
#include "numeric/fp_environment.h"
#include "numeric/store_double.h"
#include "numeric/text/format_settings.h"
#include "numeric/text/str_to_int.h"
#include "numeric/text/text_to_float.h"
#include "tests/support/fake_window.h"
#include "tests/support/fault_text.h"
#include "tests/support/reference_run.h"

namespace {

constexpr TFormatSettings kTableSettings{U'.', U','};

// The chosen cases; the fields are a, b, c, d, f, g, X1, Y1, N.
const TRunTableInput kChosen[] = {
    {"worked example", {"2", "0.5", "0.1", "0.8", "0.2", "0.3", "1", "1", "4"}},
    {"worked example, N = 0", {"2", "0.5", "0.1", "0.8", "0.2", "0.3", "1", "1", "0"}},
    {"worked example, N negative",
     {"2", "0.5", "0.1", "0.8", "0.2", "0.3", "1", "1", "-2147483648"}},
    {"worked example to the right edge, N in hex",
     {"2", "0.5", "0.1", "0.8", "0.2", "0.3", "1", "1", "$15"}},
    {"worked example past the right edge",
     {"2", "0.5", "0.1", "0.8", "0.2", "0.3", "1", "1", "0x17"}},
    {"worked example until curve 1 leaves the plot's range",
     {"2", "0.5", "0.1", "0.8", "0.2", "0.3", "1", "1", "1000"}},
    {"tie in the plot: 25 X1 = 12.5", {"1", "0", "0", "1", "0", "0", "0.5", "0.5", "3"}},
    {"ties in the labels: 100 X1 = 12.5, 100 Y1 = 37.5",
     {"2", "0.5", "0.1", "0.8", "0.2", "0.3", "0.125", "0.375", "0"}},
    {"tie in the plot: 25 X1 = 37.5", {"1", "0", "0", "1", "0", "0", "1.5", "-1.5", "2"}},
    {"a = 1, X1 = 1: flat lines", {"1", "0", "0", "1", "0", "0", "1", "1", "30"}},
    {"f = g = 0: the prey repeat curve 3", {"1.5", "0.5", "0.1", "0.9", "0", "0", "1", "2", "20"}},
    {"negative zero", {"3", "0", "0", "1", "0", "0", "-0", "-0", "5"}},
    {"overflow in curve 1", {"1e300", "0", "0", "1", "0", "0", "1e10", "1", "5"}},
    {"overflow in curve 3", {"1", "1e300", "1e5", "1", "0", "0", "0", "1", "5"}},
    {"overflow in curve 4, the prey", {"1", "0", "0", "1", "1e300", "0", "1", "1e10", "5"}},
    {"overflow in curve 4, the predators", {"1", "0", "0", "1", "0", "1e300", "1", "1e10", "5"}},
    {"invalid operation at the first point", {"1", "0", "0", "1", "0", "0", "4e17", "1", "3"}},
    {"invalid operation at a later point", {"10", "0", "0", "1", "0", "0", "1", "1", "30"}},
    {"invalid operation at a point of curve 5", {"1", "0", "0", "10", "0", "0", "1", "1", "25"}},
    {"invalid operation at a result", {"1", "0", "0", "1", "0", "0", "2e17", "1", "3"}},
    {"invalid operation at a result, N = 0", {"1", "0", "0", "1", "0", "0", "1e17", "1", "0"}},
    {"the largest plottable value, its result out of range",
     {"1", "0", "0", "1", "0", "0", "368934881474190976", "1", "2"}},
    {"just beyond the largest plottable value",
     {"1", "0", "0", "1", "0", "0", "368934881474191040", "1", "2"}},
    {"the most negative plottable value, its result out of range",
     {"1", "0", "0", "1", "0", "0", "-368934881474190976", "1", "2"}},
    {"underflow to a subnormal", {"1e-200", "0", "0", "1", "0", "0", "1e-110", "1", "1"}},
    {"underflow through a subnormal to zero",
     {"1e-200", "0", "0", "1", "0", "0", "1e-110", "1", "2"}},
    {"underflow to zero", {"1e-200", "0", "0", "1e-200", "0", "0", "1", "1", "3"}},
    {"half the smallest subnormal ties to zero",
     {"0.5", "0", "0", "1", "0", "0", "4.9406564584124654e-324", "1", "1"}},
    {"1.5 times the smallest subnormal ties up",
     {"1.5", "0", "0", "1", "0", "0", "4.9406564584124654e-324", "1", "1"}},
    {"double rounding: X1 = 0.002877", {"1", "0", "0", "1", "0", "0", "0.002877", "1", "0"}},
    {"double rounding: a = 3.30703627", {"3.30703627", "0", "0", "1", "0", "0", "1", "1", "1"}},
    {"long mantissas",
     {"1.00000000000000000000000000000000000000001", "0", "0", "1", "0", "0",
      "0.12345678901234567890123456789012345678901234567890", "98765432109876543210987654321.0e-29",
      "3"}},
    {"a text of 255 characters",
     {"1", "0", "0", "1", "0", "0", "0." + std::string(253, '3'), "1", "2"}},
    {"a text of 256 characters is refused",
     {"1", "0", "0", "1", "0", "0", "0." + std::string(254, '3'), "1", "2"}},
    {"X1 = 1e-4930 stores zero", {"1", "0", "0", "1", "0", "0", "1e-4930", "1", "2"}},
    {"M / 10^4930 with a long M",
     {"1", "0", "0", "1", "0", "0", "12345678901234567890e-4930", "1", "1"}},
    {"exponents beyond -4930 give zero", {"1", "0", "0", "1", "0", "0", "1", "1000000e-4936", "2"}},
    {"X1 = 9e4930 overflows the store", {"1", "0", "0", "1", "0", "0", "9e4930", "1", "2"}},
    {"1.5e4930: M times 10^4929 overflows the store",
     {"1", "0", "0", "1", "0", "0", "1", "1.5e4930", "2"}},
    {"a = 1e4931 overflows the conversion", {"1e4931", "0", "0", "1", "0", "0", "1", "1", "2"}},
    {"a zero mantissa with a huge exponent", {"2", "0", "0", "1", "0e99999", "0", "1", "1", "2"}},
    {"all fields empty", {"", "", "", "", "", "", "", "", ""}},
    {"a comma under the point's settings",
     {"2", "0.5", "0.1", "0.8", "0.2", "0.3", "0,5", "1", "4"}},
    {"g refused before f", {"2", "0.5", "0.1", "0.8", "x", "5%", "1", "1", "4"}},
    {"N beyond the integers", {"2", "0.5", "0.1", "0.8", "0.2", "0.3", "1", "1", "2147483648"}},
    {"N with a trailing blank", {"2", "0.5", "0.1", "0.8", "0.2", "0.3", "1", "1", "4 "}},
    {"blanks around a field", {"  2  ", "0.5", "0.1", "0.8", "0.2", "0.3", "\t1\n", "1", "  4"}},
    {"convergent, N = 100000", {"0.5", "0.1", "0", "0.5", "0.1", "0.2", "1", "1", "100000"}},
    {"periodic, N = 1000", {"-1", "0", "0.1", "1", "0", "0", "0.3", "0.5", "1000"}},
    {"periodic, N = 99999", {"-1", "0", "0.1", "1", "0", "0", "0.3", "0.5", "99999"}},
    {"quick settling", {"0.01", "0.1", "0", "0.01", "0.1", "0.2", "1", "1", "300"}},
    {"chaotic, drawn", {"3.9", "1", "0.01", "0.5", "0.1", "0.2", "0.5", "0.5", "20"}},
    {"chaotic, N = 1000", {"3.9", "1", "0.01", "0.5", "0.1", "0.2", "0.5", "0.5", "1000"}},
    {"chaotic, N = 100000", {"3.9", "1", "0.01", "0.5", "0.1", "0.2", "0.5", "0.5", "100000"}},
    {"never repeating, N = 10000", {"1", "0.5", "0", "0.9", "0.05", "0.05", "0.5", "0.5", "10000"}},
    {"worst case, N = 1000", {"0.99999999", "1", "0", "0.5", "0.1", "0.2", "0.3", "0.5", "1000"}},
    {"worst case, N = 100000",
     {"0.99999999", "1", "0", "0.5", "0.1", "0.2", "0.3", "0.5", "100000"}},
    {"curve 1 leaves the plot's range late",
     {"1.5", "0", "0", "1", "0", "0", "1e-300", "1", "5000"}},
    {"steep rise at the right edge", {"1e9", "0", "0", "1", "0", "0", "1e-180", "1", "22"}},
    {"harvest drives the prey down", {"2", "0.5", "3", "0.8", "0.2", "0.3", "1", "1", "15"}},
};

// splitmix64: the same numbers from the same seed wherever the generator is built.
class TRandom {
 public:
  explicit TRandom(std::uint64_t seed) : state_(seed) {}
  std::uint64_t Next() {
    std::uint64_t z = (state_ += 0x9E3779B97F4A7C15);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EB;
    return z ^ (z >> 31);
  }
  std::uint64_t Below(std::uint64_t n) { return Next() % n; }

 private:
  std::uint64_t state_;
};

// A decimal text of a value drawn from [low, high) tenths, with 1 to 8 decimals, written
// plainly, with a leading point, or with an exponent.
std::string RandomDecimal(TRandom& random, std::int64_t low, std::int64_t high) {
  const int decimals = 1 + static_cast<int>(random.Below(8));
  std::uint64_t unit = 1;
  for (int i = 1; i < decimals; ++i) unit *= 10;
  const std::int64_t m = low * static_cast<std::int64_t>(unit) +
                         static_cast<std::int64_t>(random.Below((high - low) * unit));
  const std::string digits = std::to_string(m < 0 ? -m : m);
  std::string text = m < 0 ? "-" : "";
  if (random.Below(4) == 0) {
    text += digits;
    text += "e-";
    text += std::to_string(decimals);
    return text;
  }
  const auto places = static_cast<std::size_t>(decimals);
  if (digits.size() > places) {
    text += digits.substr(0, digits.size() - places);
  } else if (random.Below(2) != 0) {
    text += '0';  // or none before the point
  }
  text += '.';
  text.append(places > digits.size() ? places - digits.size() : 0, '0');
  text += digits.size() > places ? digits.substr(digits.size() - places) : digits;
  return text;
}

// Two kinds of drawn sets: short ones on the plot with wide coefficients, and long ones
// whose coefficients mostly keep every curve in range.
TRunTableInput RandomInput(TRandom& random, int index) {
  const bool drawn = index % 2 == 0;
  struct TRange {
    std::int64_t Low, High;  // tenths
  };
  const TRange wide[] = {{0, 30}, {0, 10}, {-5, 5}, {0, 15}, {0, 10}, {0, 10}, {-10, 40}, {0, 40}};
  const TRange narrow[] = {{0, 10}, {0, 10}, {-1, 1}, {0, 10}, {0, 5}, {0, 5}, {0, 20}, {0, 20}};
  TRunTableInput input;
  input.What = std::string(drawn ? "drawn" : "long") + " random set " + std::to_string(index);
  for (int f = 0; f < 8; ++f) {
    const TRange& r = drawn ? wide[f] : narrow[f];
    input.Fields[f] = RandomDecimal(random, r.Low, r.High);
  }
  const std::uint64_t n = drawn ? random.Below(31) : 1000 + random.Below(19001);
  input.Fields[8] = std::to_string(n);
  return input;
}

constexpr int kRandomSets = 20;
constexpr std::uint64_t kSeed = 0x7A10'7652'0000'0014;

std::uint64_t Fnv1a64(const std::uint8_t* bytes, std::size_t size) {
  std::uint64_t hash = 0xCBF29CE484222325;
  for (std::size_t i = 0; i < size; ++i) hash = (hash ^ bytes[i]) * 0x100000001B3;
  return hash;
}

double Read(const std::string& text) {
  return StoreDouble(StrToFloat(text));
}

std::string Hex(std::uint64_t v, int digits) {
  std::string text(digits, '0');
  for (int i = digits - 1; i >= 0; --i, v >>= 4) text[i] = "0123456789abcdef"[v & 15];
  return text;
}

// A C++ string literal of the text: quote and backslash escaped, everything outside
// printable ASCII in three octal digits.
std::string Literal(const std::string& text) {
  std::string literal = "\"";
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      literal += '\\';
      literal += c;
    } else if (byte < 32 || byte > 126) {
      literal += '\\';
      for (int shift = 6; shift >= 0; shift -= 3)
        literal += static_cast<char>('0' + ((byte >> shift) & 7));
    } else {
      literal += c;
    }
  }
  return literal + "\"";
}

template <std::size_t Size>
std::string Literals(const std::array<std::string, Size>& texts) {
  std::string list = "{";
  for (std::size_t i = 0; i < Size; ++i) list += (i ? ", " : "") + Literal(texts[i]);
  return list + "}";
}

constexpr const char* kHeader =
    "// Generated by talovir_run_table_generator (tests/support/run_table.cc): do not edit.\n"
    "// Regenerate on x86-64 from a tree built without TALOVIR_SOFT_EXTENDED:\n"
    "//   cmake --build build/plain --target talovir_run_table_generator &&\n"
    "//     build/plain/tests/support/talovir_run_table_generator > tests/model/run_table.inc\n"
    "// A row: what it exercises; the fields a, b, c, d, f, g, X1, Y1, N (separators \".\" and\n"
    "// \",\"); the five result labels after the run; the fault; each curve's value after N\n"
    "// updates as the bits of a double (\"overflow\": a store overflowed first; empty: a\n"
    "// field does not convert); FNV-1a 64 of the picture's bytes (0: no picture).\n";

}  // namespace

std::vector<TRunTableInput> RunTableInputs() {
  std::vector<TRunTableInput> inputs(std::begin(kChosen), std::end(kChosen));
  TRandom random(kSeed);
  for (int i = 0; i < kRandomSets; ++i) inputs.push_back(RandomInput(random, i));
  return inputs;
}

TRunSeen SeeRun(const TRunFields& fields, const std::function<void(TRunWindow&)>& run) {
  DefaultFormatSettings = kTableSettings;
  TFakeWindow window;
  window.Fields = fields;
  TRunSeen seen;
  try {
    run(window);
  } catch (const Exception& e) {
    seen.Fault = FaultText(e);
  }
  seen.Captions = window.Captions;
  if (window.Plot) {
    const TRaster& raster = window.Plot->Raster();
    seen.PictureHash =
        Fnv1a64(raster.Bytes(), static_cast<std::size_t>(raster.BytesPerLine()) * raster.Height());
  }
  return seen;
}

std::array<std::string, kResultLabelCount> FinalBits(const TRunFields& fields) {
  DefaultFormatSettings = kTableSettings;
  SetFloatingPointEnvironment();
  TReferenceStart s;
  try {
    s = {Read(fields[0]), Read(fields[1]), Read(fields[2]), Read(fields[3]),    Read(fields[4]),
         Read(fields[5]), Read(fields[6]), Read(fields[7]), StrToInt(fields[8])};
  } catch (const Exception&) {
    return {};
  }
  std::array<std::string, kResultLabelCount> bits;
  // Curves 4 and 5 are one recurrence: its prey are curve 4's value, its predators 5's.
  for (int curve = 1; curve <= 4; ++curve) {
    double X = s.X, Y = s.Y;
    try {
      for (std::int64_t I = 1; I <= s.N; ++I) ReferenceStep(curve, s, X, Y);
      bits[curve - 1] = HexBits(X);
      if (curve == 4) bits[4] = HexBits(Y);
    } catch (const EOverflow&) {
      bits[curve - 1] = "overflow";
      if (curve == 4) bits[4] = "overflow";
    }
  }
  return bits;
}

TRunTableRow ComputeRunTableRow(const TRunTableInput& input) {
  const TRunSeen seen = SeeRun(input.Fields, ReferenceRun);
  return {input.What,      input.Fields, seen.Captions, seen.Fault, FinalBits(input.Fields),
          seen.PictureHash};
}

std::string FormatRunTable(const std::vector<TRunTableRow>& rows) {
  std::string text = kHeader;
  for (const TRunTableRow& row : rows) {
    const std::string items[] = {Literal(row.What),       Literals(row.Fields),
                                 Literals(row.Captions),  Literal(row.Fault),
                                 Literals(row.FinalBits), "0x" + Hex(row.PictureHash, 16)};
    for (std::size_t i = 0; i < std::size(items); ++i) {
      text += i == 0 ? "{" : " ";
      text += items[i];
      text += i + 1 < std::size(items) ? ",\n" : "},\n";
    }
  }
  return text;
}

std::string HexBits(double v) {
  return Hex(__builtin_bit_cast(std::uint64_t, v), 16);
}
