#include "tests/support/run_table.h"
#include "tests/support/field_row.h"

#include "model/curve_table.h"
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

// "0." and Threes threes: the texts of 255 characters, which a field takes, and of 256.
template <std::size_t Threes>
constexpr std::array<char, 2 + Threes> kPointThrees = [] {
  std::array<char, 2 + Threes> text{};
  text.fill('3');
  text[0] = '0';
  text[1] = '.';
  return text;
}();
template <std::size_t Threes>
constexpr std::string_view PointThrees() {
  return {kPointThrees<Threes>.data(), kPointThrees<Threes>.size()};
}

// The chosen cases.
constexpr TLiteralRunTableInput kChosen[] = {
    {"worked example",
     {.A = "2",
      .B = "0.5",
      .C = "0.1",
      .D = "0.8",
      .F = "0.2",
      .G = "0.3",
      .X1 = "1",
      .Y1 = "1",
      .N = "4"}},
    {"worked example, N = 0",
     {.A = "2",
      .B = "0.5",
      .C = "0.1",
      .D = "0.8",
      .F = "0.2",
      .G = "0.3",
      .X1 = "1",
      .Y1 = "1",
      .N = "0"}},
    {"worked example, N negative",
     {.A = "2",
      .B = "0.5",
      .C = "0.1",
      .D = "0.8",
      .F = "0.2",
      .G = "0.3",
      .X1 = "1",
      .Y1 = "1",
      .N = "-2147483648"}},
    {"worked example to the right edge, N in hex",
     {.A = "2",
      .B = "0.5",
      .C = "0.1",
      .D = "0.8",
      .F = "0.2",
      .G = "0.3",
      .X1 = "1",
      .Y1 = "1",
      .N = "$15"}},
    {"worked example past the right edge",
     {.A = "2",
      .B = "0.5",
      .C = "0.1",
      .D = "0.8",
      .F = "0.2",
      .G = "0.3",
      .X1 = "1",
      .Y1 = "1",
      .N = "0x17"}},
    {"worked example until curve 1 leaves the plot's range",
     {.A = "2",
      .B = "0.5",
      .C = "0.1",
      .D = "0.8",
      .F = "0.2",
      .G = "0.3",
      .X1 = "1",
      .Y1 = "1",
      .N = "1000"}},
    {"tie in the plot: 25 X1 = 12.5",
     {.A = "1",
      .B = "0",
      .C = "0",
      .D = "1",
      .F = "0",
      .G = "0",
      .X1 = "0.5",
      .Y1 = "0.5",
      .N = "3"}},
    {"ties in the labels: 100 X1 = 12.5, 100 Y1 = 37.5",
     {.A = "2",
      .B = "0.5",
      .C = "0.1",
      .D = "0.8",
      .F = "0.2",
      .G = "0.3",
      .X1 = "0.125",
      .Y1 = "0.375",
      .N = "0"}},
    {"tie in the plot: 25 X1 = 37.5",
     {.A = "1",
      .B = "0",
      .C = "0",
      .D = "1",
      .F = "0",
      .G = "0",
      .X1 = "1.5",
      .Y1 = "-1.5",
      .N = "2"}},
    {"a = 1, X1 = 1: flat lines",
     {.A = "1", .B = "0", .C = "0", .D = "1", .F = "0", .G = "0", .X1 = "1", .Y1 = "1", .N = "30"}},
    {"f = g = 0: the prey repeat curve 3",
     {.A = "1.5",
      .B = "0.5",
      .C = "0.1",
      .D = "0.9",
      .F = "0",
      .G = "0",
      .X1 = "1",
      .Y1 = "2",
      .N = "20"}},
    {"negative zero",
     {.A = "3",
      .B = "0",
      .C = "0",
      .D = "1",
      .F = "0",
      .G = "0",
      .X1 = "-0",
      .Y1 = "-0",
      .N = "5"}},
    {"overflow in curve 1",
     {.A = "1e300",
      .B = "0",
      .C = "0",
      .D = "1",
      .F = "0",
      .G = "0",
      .X1 = "1e10",
      .Y1 = "1",
      .N = "5"}},
    {"overflow in curve 3",
     {.A = "1",
      .B = "1e300",
      .C = "1e5",
      .D = "1",
      .F = "0",
      .G = "0",
      .X1 = "0",
      .Y1 = "1",
      .N = "5"}},
    {"overflow in curve 4, the prey",
     {.A = "1",
      .B = "0",
      .C = "0",
      .D = "1",
      .F = "1e300",
      .G = "0",
      .X1 = "1",
      .Y1 = "1e10",
      .N = "5"}},
    {"overflow in curve 4, the predators",
     {.A = "1",
      .B = "0",
      .C = "0",
      .D = "1",
      .F = "0",
      .G = "1e300",
      .X1 = "1",
      .Y1 = "1e10",
      .N = "5"}},
    {"invalid operation at the first point",
     {.A = "1",
      .B = "0",
      .C = "0",
      .D = "1",
      .F = "0",
      .G = "0",
      .X1 = "4e17",
      .Y1 = "1",
      .N = "3"}},
    {"invalid operation at a later point",
     {.A = "10",
      .B = "0",
      .C = "0",
      .D = "1",
      .F = "0",
      .G = "0",
      .X1 = "1",
      .Y1 = "1",
      .N = "30"}},
    {"invalid operation at a point of curve 5",
     {.A = "1",
      .B = "0",
      .C = "0",
      .D = "10",
      .F = "0",
      .G = "0",
      .X1 = "1",
      .Y1 = "1",
      .N = "25"}},
    {"invalid operation at a result",
     {.A = "1",
      .B = "0",
      .C = "0",
      .D = "1",
      .F = "0",
      .G = "0",
      .X1 = "2e17",
      .Y1 = "1",
      .N = "3"}},
    {"invalid operation at a result, N = 0",
     {.A = "1",
      .B = "0",
      .C = "0",
      .D = "1",
      .F = "0",
      .G = "0",
      .X1 = "1e17",
      .Y1 = "1",
      .N = "0"}},
    {"the largest plottable value, its result out of range",
     {.A = "1",
      .B = "0",
      .C = "0",
      .D = "1",
      .F = "0",
      .G = "0",
      .X1 = "368934881474190976",
      .Y1 = "1",
      .N = "2"}},
    {"just beyond the largest plottable value",
     {.A = "1",
      .B = "0",
      .C = "0",
      .D = "1",
      .F = "0",
      .G = "0",
      .X1 = "368934881474191040",
      .Y1 = "1",
      .N = "2"}},
    {"the most negative plottable value, its result out of range",
     {.A = "1",
      .B = "0",
      .C = "0",
      .D = "1",
      .F = "0",
      .G = "0",
      .X1 = "-368934881474190976",
      .Y1 = "1",
      .N = "2"}},
    {"underflow to a subnormal",
     {.A = "1e-200",
      .B = "0",
      .C = "0",
      .D = "1",
      .F = "0",
      .G = "0",
      .X1 = "1e-110",
      .Y1 = "1",
      .N = "1"}},
    {"underflow through a subnormal to zero",
     {.A = "1e-200",
      .B = "0",
      .C = "0",
      .D = "1",
      .F = "0",
      .G = "0",
      .X1 = "1e-110",
      .Y1 = "1",
      .N = "2"}},
    {"underflow to zero",
     {.A = "1e-200",
      .B = "0",
      .C = "0",
      .D = "1e-200",
      .F = "0",
      .G = "0",
      .X1 = "1",
      .Y1 = "1",
      .N = "3"}},
    {"half the smallest subnormal ties to zero",
     {.A = "0.5",
      .B = "0",
      .C = "0",
      .D = "1",
      .F = "0",
      .G = "0",
      .X1 = "4.9406564584124654e-324",
      .Y1 = "1",
      .N = "1"}},
    {"1.5 times the smallest subnormal ties up",
     {.A = "1.5",
      .B = "0",
      .C = "0",
      .D = "1",
      .F = "0",
      .G = "0",
      .X1 = "4.9406564584124654e-324",
      .Y1 = "1",
      .N = "1"}},
    {"double rounding: X1 = 0.002877",
     {.A = "1",
      .B = "0",
      .C = "0",
      .D = "1",
      .F = "0",
      .G = "0",
      .X1 = "0.002877",
      .Y1 = "1",
      .N = "0"}},
    {"double rounding: a = 3.30703627",
     {.A = "3.30703627",
      .B = "0",
      .C = "0",
      .D = "1",
      .F = "0",
      .G = "0",
      .X1 = "1",
      .Y1 = "1",
      .N = "1"}},
    {"long mantissas",
     {.A = "1.00000000000000000000000000000000000000001",
      .B = "0",
      .C = "0",
      .D = "1",
      .F = "0",
      .G = "0",
      .X1 = "0.12345678901234567890123456789012345678901234567890",
      .Y1 = "98765432109876543210987654321.0e-29",
      .N = "3"}},
    {"a text of 255 characters",
     {.A = "1",
      .B = "0",
      .C = "0",
      .D = "1",
      .F = "0",
      .G = "0",
      .X1 = PointThrees<253>(),
      .Y1 = "1",
      .N = "2"}},
    {"a text of 256 characters is refused",
     {.A = "1",
      .B = "0",
      .C = "0",
      .D = "1",
      .F = "0",
      .G = "0",
      .X1 = PointThrees<254>(),
      .Y1 = "1",
      .N = "2"}},
    {"X1 = 1e-4930 stores zero",
     {.A = "1",
      .B = "0",
      .C = "0",
      .D = "1",
      .F = "0",
      .G = "0",
      .X1 = "1e-4930",
      .Y1 = "1",
      .N = "2"}},
    {"M / 10^4930 with a long M",
     {.A = "1",
      .B = "0",
      .C = "0",
      .D = "1",
      .F = "0",
      .G = "0",
      .X1 = "12345678901234567890e-4930",
      .Y1 = "1",
      .N = "1"}},
    {"exponents beyond -4930 give zero",
     {.A = "1",
      .B = "0",
      .C = "0",
      .D = "1",
      .F = "0",
      .G = "0",
      .X1 = "1",
      .Y1 = "1000000e-4936",
      .N = "2"}},
    {"X1 = 9e4930 overflows the store",
     {.A = "1",
      .B = "0",
      .C = "0",
      .D = "1",
      .F = "0",
      .G = "0",
      .X1 = "9e4930",
      .Y1 = "1",
      .N = "2"}},
    {"1.5e4930: M times 10^4929 overflows the store",
     {.A = "1",
      .B = "0",
      .C = "0",
      .D = "1",
      .F = "0",
      .G = "0",
      .X1 = "1",
      .Y1 = "1.5e4930",
      .N = "2"}},
    {"a = 1e4931 overflows the conversion",
     {.A = "1e4931",
      .B = "0",
      .C = "0",
      .D = "1",
      .F = "0",
      .G = "0",
      .X1 = "1",
      .Y1 = "1",
      .N = "2"}},
    {"a zero mantissa with a huge exponent",
     {.A = "2",
      .B = "0",
      .C = "0",
      .D = "1",
      .F = "0e99999",
      .G = "0",
      .X1 = "1",
      .Y1 = "1",
      .N = "2"}},
    {"all fields empty",
     {.A = "", .B = "", .C = "", .D = "", .F = "", .G = "", .X1 = "", .Y1 = "", .N = ""}},
    {"a comma under the point's settings",
     {.A = "2",
      .B = "0.5",
      .C = "0.1",
      .D = "0.8",
      .F = "0.2",
      .G = "0.3",
      .X1 = "0,5",
      .Y1 = "1",
      .N = "4"}},
    {"g refused before f",
     {.A = "2",
      .B = "0.5",
      .C = "0.1",
      .D = "0.8",
      .F = "x",
      .G = "5%",
      .X1 = "1",
      .Y1 = "1",
      .N = "4"}},
    {"N beyond the integers",
     {.A = "2",
      .B = "0.5",
      .C = "0.1",
      .D = "0.8",
      .F = "0.2",
      .G = "0.3",
      .X1 = "1",
      .Y1 = "1",
      .N = "2147483648"}},
    {"N with a trailing blank",
     {.A = "2",
      .B = "0.5",
      .C = "0.1",
      .D = "0.8",
      .F = "0.2",
      .G = "0.3",
      .X1 = "1",
      .Y1 = "1",
      .N = "4 "}},
    {"blanks around a field",
     {.A = "  2  ",
      .B = "0.5",
      .C = "0.1",
      .D = "0.8",
      .F = "0.2",
      .G = "0.3",
      .X1 = "\t1\n",
      .Y1 = "1",
      .N = "  4"}},
    {"convergent, N = 100000",
     {.A = "0.5",
      .B = "0.1",
      .C = "0",
      .D = "0.5",
      .F = "0.1",
      .G = "0.2",
      .X1 = "1",
      .Y1 = "1",
      .N = "100000"}},
    {"periodic, N = 1000",
     {.A = "-1",
      .B = "0",
      .C = "0.1",
      .D = "1",
      .F = "0",
      .G = "0",
      .X1 = "0.3",
      .Y1 = "0.5",
      .N = "1000"}},
    {"periodic, N = 99999",
     {.A = "-1",
      .B = "0",
      .C = "0.1",
      .D = "1",
      .F = "0",
      .G = "0",
      .X1 = "0.3",
      .Y1 = "0.5",
      .N = "99999"}},
    {"quick settling",
     {.A = "0.01",
      .B = "0.1",
      .C = "0",
      .D = "0.01",
      .F = "0.1",
      .G = "0.2",
      .X1 = "1",
      .Y1 = "1",
      .N = "300"}},
    {"chaotic, drawn",
     {.A = "3.9",
      .B = "1",
      .C = "0.01",
      .D = "0.5",
      .F = "0.1",
      .G = "0.2",
      .X1 = "0.5",
      .Y1 = "0.5",
      .N = "20"}},
    {"chaotic, N = 1000",
     {.A = "3.9",
      .B = "1",
      .C = "0.01",
      .D = "0.5",
      .F = "0.1",
      .G = "0.2",
      .X1 = "0.5",
      .Y1 = "0.5",
      .N = "1000"}},
    {"chaotic, N = 100000",
     {.A = "3.9",
      .B = "1",
      .C = "0.01",
      .D = "0.5",
      .F = "0.1",
      .G = "0.2",
      .X1 = "0.5",
      .Y1 = "0.5",
      .N = "100000"}},
    {"never repeating, N = 10000",
     {.A = "1",
      .B = "0.5",
      .C = "0",
      .D = "0.9",
      .F = "0.05",
      .G = "0.05",
      .X1 = "0.5",
      .Y1 = "0.5",
      .N = "10000"}},
    {"worst case, N = 1000",
     {.A = "0.99999999",
      .B = "1",
      .C = "0",
      .D = "0.5",
      .F = "0.1",
      .G = "0.2",
      .X1 = "0.3",
      .Y1 = "0.5",
      .N = "1000"}},
    {"worst case, N = 100000",
     {.A = "0.99999999",
      .B = "1",
      .C = "0",
      .D = "0.5",
      .F = "0.1",
      .G = "0.2",
      .X1 = "0.3",
      .Y1 = "0.5",
      .N = "100000"}},
    {"curve 1 leaves the plot's range late",
     {.A = "1.5",
      .B = "0",
      .C = "0",
      .D = "1",
      .F = "0",
      .G = "0",
      .X1 = "1e-300",
      .Y1 = "1",
      .N = "5000"}},
    {"steep rise at the right edge",
     {.A = "1e9",
      .B = "0",
      .C = "0",
      .D = "1",
      .F = "0",
      .G = "0",
      .X1 = "1e-180",
      .Y1 = "1",
      .N = "22"}},
    {"harvest drives the prey down",
     {.A = "2",
      .B = "0.5",
      .C = "3",
      .D = "0.8",
      .F = "0.2",
      .G = "0.3",
      .X1 = "1",
      .Y1 = "1",
      .N = "15"}},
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
  // Each field but N, in TField's order (the order of the draws): its range in a drawn set
  // and in a long one.
  struct TFieldRanges {
    TField Field;
    TRange Wide, Narrow;
  };
  static constexpr TFieldRanges kRanges[] = {
      {TField::EditA, {0, 30}, {0, 10}},   {TField::EditB, {0, 10}, {0, 10}},
      {TField::EditC, {-5, 5}, {-1, 1}},   {TField::EditD, {0, 15}, {0, 10}},
      {TField::EditF, {0, 10}, {0, 5}},    {TField::EditG, {0, 10}, {0, 5}},
      {TField::EditX, {-10, 40}, {0, 20}}, {TField::EditY, {0, 40}, {0, 20}},
  };
  static_assert(std::size(kRanges) + 1 == kFieldCount, "a range for each field but N");
  TRunTableInput input;
  input.What = std::string(drawn ? "drawn" : "long") + " random set " + std::to_string(index);
  for (const TFieldRanges& ranges : kRanges) {
    const TRange& r = drawn ? ranges.Wide : ranges.Narrow;
    input.Fields[ranges.Field] = RandomDecimal(random, r.Low, r.High);
  }
  const std::uint64_t n = drawn ? random.Below(31) : 1000 + random.Below(19001);
  input.Fields.N = std::to_string(n);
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

// The row's fields by name: {.A = "2", ...}.
std::string Literals(const TFieldRow& fields) {
  std::string list = "{";
  for (const auto& field : kFieldRowMembers) {
    list += std::string(list.size() > 1 ? ", ." : ".") + field.Name + " = " +
            Literal(fields.*field.Member);
  }
  return list + "}";
}

constexpr const char* kHeader =
    "// Generated by talovir_run_table_generator (tests/support/run_table.cc): do not edit.\n"
    "// Regenerate on x86-64 from a tree built without TALOVIR_SOFT_EXTENDED:\n"
    "//   cmake --build build/plain --target talovir_run_table_generator &&\n"
    "//     build/plain/tests/support/talovir_run_table_generator > tests/model/run_table.inc\n"
    "// A row: what it exercises; the fields by name (separators \".\" and\n"
    "// \",\"); the five result labels after the run; the fault; each curve's value after N\n"
    "// updates as the bits of a double (\"overflow\": a store overflowed first; empty: a\n"
    "// field does not convert); FNV-1a 64 of the picture's bytes (0: no picture).\n";

}  // namespace

std::vector<TRunTableInput> Owned(std::span<const TLiteralRunTableInput> inputs) {
  std::vector<TRunTableInput> owned(inputs.size());
  for (std::size_t i = 0; i < inputs.size(); ++i) {
    owned[i].What = inputs[i].What;
    AssignTexts(owned[i].Fields, inputs[i].Fields);
  }
  return owned;
}

std::vector<TRunTableRow> Owned(std::span<const TLiteralRunTableRow> rows) {
  std::vector<TRunTableRow> owned(rows.size());
  for (std::size_t i = 0; i < rows.size(); ++i) {
    owned[i].What = rows[i].What;
    AssignTexts(owned[i].Fields, rows[i].Fields);
    AssignTexts(owned[i].Captions, rows[i].Captions);
    owned[i].Fault = rows[i].Fault;
    AssignTexts(owned[i].FinalBits, rows[i].FinalBits);
    owned[i].PictureHash = rows[i].PictureHash;
  }
  return owned;
}

std::vector<TRunTableInput> RunTableInputs() {
  std::vector<TRunTableInput> inputs = Owned(kChosen);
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

std::array<std::string, kResultLabelCount> FinalBits(const TFieldRow& fields) {
  DefaultFormatSettings = kTableSettings;
  SetFloatingPointEnvironment();
  TReferenceStart s;
  try {
    s = {.A = Read(fields.A),
         .B = Read(fields.B),
         .C = Read(fields.C),
         .D = Read(fields.D),
         .F = Read(fields.F),
         .G = Read(fields.G),
         .X = Read(fields.X1),
         .Y = Read(fields.Y1),
         .N = StrToInt(fields.N)};
  } catch (const Exception&) {
    return {};
  }
  std::array<std::string, kResultLabelCount> bits;
  // Each curve stepped alone, its plotted value's bits (curves 4 and 5 step the same
  // recurrence: the prey are curve 4's value, the predators 5's).
  for (std::size_t c = 0; c < kCurveCount; ++c) {
    const int curve = static_cast<int>(c) + 1;
    double X = s.X, Y = s.Y;
    try {
      for (std::int64_t I = 1; I <= s.N; ++I) ReferenceStep(curve, s, X, Y);
      bits[c] = HexBits(kCurves[c].Plotted == TPlotted::Y ? Y : X);
    } catch (const EOverflow&) {
      bits[c] = "overflow";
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
