#include "tests/support/lesson_reference.h"

#include <algorithm>
#include <array>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <sstream>
#include <unordered_map>
#include <vector>

#include "numeric/exceptions.h"
#include "numeric/extended/extended.h"
#include "numeric/round.h"
#include "tests/support/exact_float.h"
#include "tests/support/fault_text.h"

namespace {

constexpr TFloatFormat kSingleFormat{24, -149, 128};

std::string Bits(double v) {
  char text[24];
  std::snprintf(text, sizeof text, "#%016" PRIx64, __builtin_bit_cast(std::uint64_t, v));
  return text;
}
std::string Bits(float v) {
  char text[16];
  std::snprintf(text, sizeof text, "$%08" PRIx32, __builtin_bit_cast(std::uint32_t, v));
  return text;
}

std::string Quoted(const std::string& text) {
  if (text.find_first_of(",\"") == std::string::npos) return text;
  std::string q = "\"";
  for (char c : text) {
    if (c == '"') q += '"';
    q += c;
  }
  return q + "\"";
}

struct TFault {
  std::string Place;  // point, update or result; empty for none
  std::int64_t Step = 0;
  std::string Text;
};

// The reference run's checks of a value at step I of N: its point, or the result after N.
std::optional<TFault> CheckValue(double v, std::int64_t I, std::int64_t N) {
  try {
    if (I <= N) {
      Round(Extended{v} * 25);
    } else {
      ReferenceResult(v);
    }
  } catch (const Exception& e) {
    return TFault{I <= N ? "point" : "result", I <= N ? I : N, FaultText(e)};
  }
  return std::nullopt;
}

std::optional<TFault> Update(int curve, const TReferenceStart& s, double& X, double& Y,
                             std::int64_t I) {
  try {
    ReferenceStep(curve, s, X, Y);
  } catch (const Exception& e) {
    return TFault{"update", I, FaultText(e)};
  }
  return std::nullopt;
}

std::string FaultLine(const std::string& keys, const TFault& f) {
  return "fault," + keys + "," + f.Place + "," + Quoted(f.Text) + "\r\n";
}

std::int64_t FaultRow(const TFault& f) {
  return f.Place == "point" ? f.Step : f.Step + 1;
}

// The plain runs' values as exact binary floating point, mantissa and power of two apart:
// each operation's exact result is then an integer times a power of two, which the exact
// model rounds without forming (and normalising) a rational.
using TOperand = std::optional<TExactFloat>;  // none: beyond the format (an infinity)

// x as a signed integer in units of 2^unit, for unit <= x.Exponent.
TExactInteger AtUnit(const TExactFloat& x, long unit) {
  const TExactInteger m = x.Mantissa << static_cast<unsigned>(x.Exponent - unit);
  return x.Negative ? TExactInteger(-m) : m;
}

TExactInteger Signed(const TExactFloat& x) {
  return AtUnit(x, x.Exponent);
}

bool SameValue(const TExactFloat& a, const TExactFloat& b) {
  const long unit = std::min(a.Exponent, b.Exponent);
  return AtUnit(a, unit) == AtUnit(b, unit);
}

// The exact model's rounding of numerator / denominator * 2^exponent (denominator > 0) to a
// format, nothing beyond its range; a result that rounds to zero keeps its sign, an exact
// zero takes `zero_negative`.
TOperand Rounded(const TExactInteger& numerator, const TExactInteger& denominator, long exponent,
                 bool zero_negative, const TFloatFormat& format) {
  const bool negative = numerator != 0 ? numerator < 0 : zero_negative;
  return RoundToFormat(numerator, denominator, exponent, negative, format);
}

TOperand Times(const TOperand& a, const TOperand& b, const TFloatFormat& format) {
  if (!a || !b) return std::nullopt;
  return Rounded(Signed(*a) * Signed(*b), 1, a->Exponent + b->Exponent, a->Negative != b->Negative,
                 format);
}

// a - b: an exact zero is -0 only as -0 - (+0).
TOperand Minus(const TOperand& a, const TOperand& b, const TFloatFormat& format) {
  if (!a || !b) return std::nullopt;
  const long unit = std::min(a->Exponent, b->Exponent);
  const bool zero_negative = a->Mantissa == 0 && b->Mantissa == 0 && a->Negative && !b->Negative;
  return Rounded(AtUnit(*a, unit) - AtUnit(*b, unit), 1, unit, zero_negative, format);
}

// A plain run's values, each operation rounded to the format, until one is beyond it.
std::vector<TExactFloat> PlainRun(int curve, const std::array<TOperand, 3>& k, TOperand x,
                                  std::int64_t n, const TFloatFormat& format) {
  std::vector<TExactFloat> values;
  const auto& [A, B, C] = k;
  for (std::int64_t I = 1; I <= n && x; ++I) {
    values.push_back(*x);
    TOperand next;
    if (curve == 1) {
      next = Times(A, x, format);
    } else {
      const auto xb = Times(x, B, format);
      const auto diff = xb ? Minus(A, *xb, format) : std::nullopt;
      next = diff ? Times(*diff, x, format) : std::nullopt;
      if (next && curve == 3) next = Minus(*next, C, format);
    }
    x = next;
  }
  return values;
}

double ToDoubleExact(const TExactFloat& v) {
  return ToDouble(*RoundToFormat(v.Mantissa, 1, v.Exponent, v.Negative, kDoubleFormat));
}

float ToFloatExact(const TExactFloat& v) {
  // Exact in a float, and so in a double.
  return static_cast<float>(ToDoubleExact(v));
}

// |v - e| > |e| / 100, both over their smaller unit.
bool PartsExactly(const TExactFloat& v, double e) {
  const TExactFloat x = FromDouble(e);
  const long unit = std::min(v.Exponent, x.Exponent);
  const TExactInteger scaled = AtUnit(x, unit);
  return abs(TExactInteger(AtUnit(v, unit) - scaled)) * 100 > abs(scaled);
}

// 5^k, from a table over the powers that a double's decimals take (10^k is 5^k * 2^k).
TExactInteger PowerOfFive(long k) {
  static const std::vector<TExactInteger> table = [] {
    std::vector<TExactInteger> powers{1};
    while (powers.size() <= 400) powers.push_back(powers.back() * 5);
    return powers;
  }();
  if (k < static_cast<long>(table.size())) return table[static_cast<std::size_t>(k)];
  return boost::multiprecision::pow(TExactInteger(5), static_cast<unsigned>(k));
}

}  // namespace

std::string ReferencePhaseCsv(const TReferenceStart& s) {
  std::string csv = "step,X,Y\r\n";
  const std::int64_t n = std::clamp<std::int64_t>(s.N, 0, 100000);
  double X = s.X, Y = s.Y;
  for (std::int64_t I = 1; I <= n; ++I) {
    if (auto f = CheckValue(X, I, s.N)) {
      return csv + std::to_string(I) + ",,\r\n" + FaultLine(std::to_string(I), *f);
    }
    if (auto f = CheckValue(Y, I, s.N)) {
      return csv + std::to_string(I) + "," + Bits(X) + ",\r\n" + FaultLine(std::to_string(I), *f);
    }
    csv += std::to_string(I) + "," + Bits(X) + "," + Bits(Y) + "\r\n";
    if (I == n) break;
    if (auto f = Update(4, s, X, Y, I)) {
      return csv + std::to_string(I + 1) + ",,\r\n" + FaultLine(std::to_string(I), *f);
    }
  }
  return csv;
}

std::string ReferenceCobwebCsv(const TReferenceStart& s, int curve) {
  const std::string model = std::to_string(curve);
  std::string csv = "model,step,X\r\n";
  const std::int64_t m = std::clamp<std::int64_t>(s.N, 0, 200);
  double X = s.X, Y = s.Y;
  for (std::int64_t I = 1; I <= m + 1; ++I) {
    std::optional<TFault> f = CheckValue(X, I, s.N);
    if (!f) {
      csv += model + "," + std::to_string(I) + "," + Bits(X) + "\r\n";
      if (I <= m) f = Update(curve, s, X, Y, I);
    }
    if (f) {
      return csv + model + "," + std::to_string(FaultRow(*f)) + ",\r\n" +
             FaultLine(model + "," + std::to_string(f->Step), *f);
    }
  }
  return csv;
}

namespace {
struct TPrecisionRuns {
  std::int64_t N = 0;
  std::vector<double> Exact;
  std::optional<TFault> Fault;
  std::vector<TExactFloat> Binary64, Binary32;
};

TPrecisionRuns PrecisionRuns(const TReferenceStart& s, int curve) {
  TPrecisionRuns r;
  r.N = std::clamp<std::int64_t>(s.N, 0, 100000);
  double X = s.X, Y = s.Y;
  for (std::int64_t I = 1; I <= r.N; ++I) {
    if ((r.Fault = CheckValue(X, I, s.N))) break;
    r.Exact.push_back(X);
    if (I < r.N && (r.Fault = Update(curve, s, X, Y, I))) break;
  }
  r.Binary64 = PlainRun(curve, {FromDouble(s.A), FromDouble(s.B), FromDouble(s.C)}, FromDouble(s.X),
                        r.N, kDoubleFormat);
  const auto single = [](double v) {
    const TExactFloat x = FromDouble(v);
    return RoundToFormat(x.Mantissa, 1, x.Exponent, x.Negative, kSingleFormat);
  };
  r.Binary32 =
      PlainRun(curve, {single(s.A), single(s.B), single(s.C)}, single(s.X), r.N, kSingleFormat);
  return r;
}

std::int64_t Parting(const std::vector<TExactFloat>& values, const std::vector<double>& exact) {
  for (std::size_t i = 0; i < exact.size(); ++i) {
    if (i >= values.size() || PartsExactly(values[i], exact[i]))
      return static_cast<std::int64_t>(i) + 1;
  }
  return 0;
}
}  // namespace

std::string ReferencePrecisionCsv(const TReferenceStart& s, int curve) {
  const TPrecisionRuns r = PrecisionRuns(s, curve);
  const auto n = static_cast<std::size_t>(r.N);
  std::string csv = "step,exact,binary64,binary32\r\n";
  for (std::size_t i = 0; i < n; ++i) {
    if (i >= r.Exact.size() && i >= r.Binary64.size() && i >= r.Binary32.size()) break;
    csv += std::to_string(i + 1) + "," + (i < r.Exact.size() ? Bits(r.Exact[i]) : "") + "," +
           (i < r.Binary64.size() ? Bits(ToDoubleExact(r.Binary64[i])) : "") + "," +
           (i < r.Binary32.size() ? Bits(ToFloatExact(r.Binary32[i])) : "") + "\r\n";
  }
  if (r.Fault) csv += FaultLine(std::to_string(r.Fault->Step), *r.Fault);
  if (r.Binary64.size() < n)
    csv += "fault," + std::to_string(r.Binary64.size() + 1) + ",binary64,not finite\r\n";
  if (r.Binary32.size() < n)
    csv += "fault," + std::to_string(r.Binary32.size() + 1) + ",binary32,not finite\r\n";
  return csv;
}

std::pair<std::int64_t, std::int64_t> ReferencePartingSteps(const TReferenceStart& s, int curve) {
  const TPrecisionRuns r = PrecisionRuns(s, curve);
  return {Parting(r.Binary64, r.Exact), Parting(r.Binary32, r.Exact)};
}

std::string ReferenceOrbitCsv(const TReferenceStart& s, const TReferenceOrbit& o) {
  std::string rows = "parameter,step,value\r\n", faults;
  for (std::int32_t i = 0; i < o.M; ++i) {
    double p = o.From;
    if (o.M > 1 && i == o.M - 1) {
      p = o.To;
    } else if (i > 0) {
      // Signs from the exact values alone, an exact zero +0.
      const TExactFloat from = FromDouble(o.From), to = FromDouble(o.To);
      const long unit = std::min(from.Exponent, to.Exponent);
      const TExactFloat span =
          *Rounded(AtUnit(to, unit) - AtUnit(from, unit), 1, unit, false, kDoubleFormat);
      const TExactFloat t = *Rounded(i, o.M - 1, 0, false, kDoubleFormat);
      const TExactFloat step =
          *Rounded(Signed(span) * Signed(t), 1, span.Exponent + t.Exponent, false, kDoubleFormat);
      const long sum_unit = std::min(from.Exponent, step.Exponent);
      const TExactFloat sum = *Rounded(AtUnit(from, sum_unit) + AtUnit(step, sum_unit), 1, sum_unit,
                                       false, kDoubleFormat);
      p = ToDoubleExact(sum);
    }
    TReferenceStart k = s;
    (o.Parameter == 'a' ? k.A : o.Parameter == 'b' ? k.B : k.C) = p;
    const std::string key = Bits(p);
    const std::int64_t last = std::int64_t{o.T} + o.K;
    double X = s.X, Y = s.Y;
    for (std::int64_t I = 1; I <= last; ++I) {
      std::optional<TFault> f = CheckValue(X, I, last);
      if (!f) {
        if (I > o.T) rows += key + "," + std::to_string(I) + "," + Bits(X) + "\r\n";
        if (I < last) f = Update(o.Curve, k, X, Y, I);
      }
      if (f) {
        rows += key + "," + std::to_string(FaultRow(*f)) + ",\r\n";
        faults += FaultLine(key + "," + std::to_string(f->Step), *f);
        break;
      }
    }
  }
  return rows + faults;
}

namespace {

std::vector<std::string> Split(const std::string& line) {
  std::vector<std::string> fields;
  std::string field;
  bool quoted = false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (quoted) {
      if (c == '"' && i + 1 < line.size() && line[i + 1] == '"') {
        field += '"';
        ++i;
      } else if (c == '"') {
        quoted = false;
      } else {
        field += c;
      }
    } else if (c == '"') {
      quoted = true;
    } else if (c == ',') {
      fields.push_back(field);
      field.clear();
    } else {
      field += c;
    }
  }
  fields.push_back(field);
  return fields;
}

std::vector<std::string> Lines(const std::string& text, std::string& problem) {
  std::vector<std::string> lines;
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t end = text.find("\r\n", at);
    if (end == std::string::npos) {
      problem = "a line does not end with CRLF";
      break;
    }
    lines.push_back(text.substr(at, end - at));
    at = end + 2;
  }
  return lines;
}

// The program's form of a number with these significant digits and power of ten.
std::string Form(bool negative, const std::string& digits, long power) {
  const std::string sign = negative ? "-" : "";
  if (power >= 15 || power < -6) {
    return sign + digits.substr(0, 1) + (digits.size() > 1 ? "." + digits.substr(1) : "") + "E" +
           std::to_string(power);
  }
  if (power < 0)
    return sign + "0." + std::string(static_cast<std::size_t>(-power - 1), '0') + digits;
  const auto whole = static_cast<std::size_t>(power) + 1;
  if (digits.size() <= whole) return sign + digits + std::string(whole - digits.size(), '0');
  return sign + digits.substr(0, whole) + "." + digits.substr(whole);
}

// floor(log2 |x|) for x != 0.
long TopBit(const TExactFloat& x) {
  return static_cast<long>(boost::multiprecision::msb(x.Mantissa)) + x.Exponent;
}

// |x| * 10^k = Mantissa * 5^k * 2^(Exponent + k) as an integer part and a remainder over its
// divisor.
void ScaledByPowerOfTen(const TExactFloat& x, long k, TExactInteger& integer,
                        TExactInteger& remainder, TExactInteger& divisor) {
  TExactInteger n = k >= 0 ? TExactInteger(x.Mantissa * PowerOfFive(k)) : x.Mantissa;
  divisor = k >= 0 ? TExactInteger(1) : PowerOfFive(-k);
  const long shift = x.Exponent + k;
  if (shift >= 0) {
    n <<= static_cast<unsigned>(shift);
  } else {
    divisor <<= static_cast<unsigned>(-shift);
  }
  boost::multiprecision::divide_qr(n, divisor, integer, remainder);
}

constexpr std::uint64_t kLeadingLow = 10000000000000000;  // 10^16

// The 17 leading decimal digits of |x| != 0 taken exactly: |x| * 10^(16 - Power) is Digits,
// in [10^16, 10^17), and a fraction, known by whether it is zero and its sign against a half.
struct TLeadingDigits {
  std::uint64_t Digits = 0;
  long Power = 0;  // floor(log10 |x|)
  bool FractionZero = true;
  int FractionAboveHalf = 0;  // -1, 0 or 1
};

TLeadingDigits LeadingDigits(const TExactFloat& x) {
  // log10(2) as 30103/100000 for a first guess; the loop mends it exactly.
  const long top = TopBit(x);
  long power = top >= 0 ? top * 30103 / 100000 : -((-top * 30103 + 99999) / 100000);
  for (;;) {
    TExactInteger integer, remainder, divisor;
    ScaledByPowerOfTen(x, 16 - power, integer, remainder, divisor);
    if (integer < kLeadingLow) {
      --power;
    } else if (integer >= 10 * kLeadingLow) {
      ++power;
    } else {
      const TExactInteger twice = remainder << 1;
      const int above_half = twice > divisor ? 1 : twice == divisor ? 0 : -1;
      return {integer.convert_to<std::uint64_t>(), power, remainder == 0, above_half};
    }
  }
}

// The correctly rounded decimal of |x| with `digits` significant digits, ties to even:
// Digits * 10^(Power - digits + 1), Digits below 10^digits.
struct TDecimal {
  std::uint64_t Digits;
  long Power;  // of the first digit
};

TDecimal RoundedDecimal(const TLeadingDigits& l, int digits) {
  std::uint64_t base = 1;
  for (int i = digits; i < 17; ++i) base *= 10;
  std::uint64_t kept = l.Digits / base;
  const std::uint64_t dropped = l.Digits % base;
  bool up;
  if (base == 1) {
    up = l.FractionAboveHalf > 0 || (l.FractionAboveHalf == 0 && kept % 2 == 1);
  } else {
    const std::uint64_t half = base / 2;
    up = dropped > half || (dropped == half && (!l.FractionZero || kept % 2 == 1));
  }
  if (!up) return {kept, l.Power};
  // 10^16 / base is 10^(digits - 1): up from 99...9 to the next power of ten
  if (++kept == 10 * (kLeadingLow / base)) return {kept / 10, l.Power + 1};
  return {kept, l.Power};
}

// The expected text of a placeholder's value: the fewest significant digits whose correctly
// rounded decimal reads back as the bits (the exact model rounds and reads it back).
std::string Expected(const std::string& placeholder) {
  const bool single = placeholder[0] == '$';
  const std::uint64_t bits = std::strtoull(placeholder.c_str() + 1, nullptr, 16);
  const double v =
      single ? static_cast<double>(__builtin_bit_cast(float, static_cast<std::uint32_t>(bits)))
             : __builtin_bit_cast(double, bits);
  if (v == 0) return std::signbit(v) ? "-0" : "0";
  const TFloatFormat& format = single ? kSingleFormat : kDoubleFormat;
  const TExactFloat exact = FromDouble(v);
  const TLeadingDigits leading = LeadingDigits(exact);
  for (int digits = 1; digits <= 17; ++digits) {
    const auto [decimal, power] = RoundedDecimal(leading, digits);
    // The decimal as its digits * 5^scale * 2^scale, rounded to the format by the exact model.
    const TExactInteger digits_value =
        v < 0 ? TExactInteger(-TExactInteger(decimal)) : TExactInteger(decimal);
    const long scale = power - (digits - 1);
    const auto back = scale >= 0
                          ? Rounded(digits_value * PowerOfFive(scale), 1, scale, false, format)
                          : Rounded(digits_value, PowerOfFive(-scale), scale, false, format);
    if (back && SameValue(*back, exact)) {
      std::string mantissa = std::to_string(decimal);
      while (mantissa.size() > 1 && mantissa.back() == '0') mantissa.pop_back();
      return Form(v < 0, mantissa, power);
    }
  }
  return "?";
}

}  // namespace

std::string CompareLessonCsv(const std::string& program, const std::string& reference) {
  std::string problem;
  const auto got = Lines(program, problem);
  if (!problem.empty()) return "the program's CSV: " + problem;
  const auto want = Lines(reference, problem);
  std::unordered_map<std::string, std::string> expected;
  for (std::size_t l = 0; l < std::max(got.size(), want.size()); ++l) {
    if (l >= got.size()) return "line " + std::to_string(l + 1) + " missing: " + want[l];
    if (l >= want.size()) return "line " + std::to_string(l + 1) + " too many: " + got[l];
    const auto g = Split(got[l]), w = Split(want[l]);
    bool same = g.size() == w.size();
    for (std::size_t f = 0; same && f < w.size(); ++f) {
      const bool placeholder = !w[f].empty() && (w[f][0] == '#' || w[f][0] == '$');
      if (!placeholder) {
        same = g[f] == w[f];
        continue;
      }
      // A value recurs in a file (the exact and binary64 columns agree until they part).
      auto known = expected.find(w[f]);
      if (known == expected.end()) known = expected.emplace(w[f], Expected(w[f])).first;
      same = g[f] == known->second;
    }
    if (!same)
      return "line " + std::to_string(l + 1) + ": \"" + got[l] + "\", not \"" + want[l] + "\"";
  }
  return "";
}
