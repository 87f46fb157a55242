/*
 * Forms the texts of a series' CSV output. Both ShortestText overloads share one template and
 * differ in the function that reads a candidate back, which decides how many digits are enough.
 * FaultLine joins the caller's keys, the place's word and the fault's text.
 */
#include "model/series_text.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "model/trace_record.h"
#include "numeric/exceptions.h"

namespace {

// The decimal digits and the power of ten of v's shortest text, as printf's %e gives them
// at each precision until one reads back as v. printf and strtod both follow the C
// locale's decimal mark, so only digits are taken from the text.
template <class T, class TRead>
std::string Shortest(T v, TRead read) {
  // -0 compares equal to 0, so its sign has to come from the sign bit.
  if (v == 0) return std::signbit(v) ? "-0" : "0";
  char text[64];
  for (int digits = 1;; ++digits) {
    std::snprintf(text, sizeof text, "%.*e", digits - 1, static_cast<double>(v));
    // Seventeen significant digits identify any binary64 value, so the loop ends there at the
    // latest. The float 0.1f stops at one digit because strtof reads "1e-01" back as the same
    // float; read as a double it would differ.
    if (read(text) == v || digits == 17) break;
  }
  const char* e = std::strchr(text, 'e');
  std::string mantissa;
  for (const char* c = text; c < e; ++c) {
    if (*c >= '0' && *c <= '9') mantissa.push_back(*c);
  }
  while (mantissa.size() > 1 && mantissa.back() == '0') mantissa.pop_back();
  const long power = std::strtol(e + 1, nullptr, 10);
  const std::string sign = v < 0 ? "-" : "";
  if (power >= 15 || power < -6) {
    const std::string fraction = mantissa.size() > 1 ? "." + mantissa.substr(1) : "";
    return sign + mantissa.substr(0, 1) + fraction + "E" + std::to_string(power);
  }
  // For 0.0015 the power is -3 and the mantissa 15, so two zeros go between the mark and the
  // digits.
  if (power < 0)
    return sign + "0." + std::string(static_cast<std::size_t>(-power - 1), '0') + mantissa;
  const auto whole = static_cast<std::size_t>(power) + 1;
  // A power of 2 means three digits before the mark: mantissa 15 is padded to 150, while 12345 is
  // split into 123.45.
  if (mantissa.size() <= whole) return sign + mantissa + std::string(whole - mantissa.size(), '0');
  return sign + mantissa.substr(0, whole) + "." + mantissa.substr(whole);
}

const char* PlaceWord(TFaultPlace place) {
  switch (place) {
    case TFaultPlace::Point:
      return "point";
    case TFaultPlace::Update:
      return "update";
    case TFaultPlace::Result:
      return "result";
    case TFaultPlace::None:
      break;
  }
  return "none";
}

}  // namespace

std::string ShortestText(double v) {
  return Shortest(v, [](const char* text) { return std::strtod(text, nullptr); });
}

std::string ShortestText(float v) {
  return Shortest(v, [](const char* text) { return std::strtof(text, nullptr); });
}

std::string CsvField(std::string_view text) {
  if (text.find_first_of(",\"\r\n") == std::string_view::npos) return std::string(text);
  std::string quoted = "\"";
  for (const char c : text) {
    if (c == '"') quoted.push_back('"');
    quoted.push_back(c);
  }
  return quoted + "\"";
}

std::string FaultText(const std::exception_ptr& fault) {
  std::string message;
  try {
    // The fault must not be null here, as rethrowing a null pointer is undefined.
    std::rethrow_exception(fault);
  } catch (const Exception& e) {
    message = e.Message;
  } catch (const std::exception& e) {
    message = e.what();
  } catch (...) {
  }
  return FaultClassName(fault) + ": " + message;
}

std::string FaultLine(std::string_view keys, const TSeriesFault& fault) {
  // The keys may hold several fields already parted by commas, so they go in as they are; quoting
  // them would merge them into one.
  return "fault," + std::string(keys) + "," + PlaceWord(fault.Place) + "," +
         CsvField(FaultText(fault.Fault)) + "\r\n";
}
