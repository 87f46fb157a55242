// The module of the page itself: the application object and its error report. Faults of a
// run arrive from the worker as their messages and are raised again here, inside the
// guard, so that the shared rules decide what the user sees and what follows.
#include <emscripten/emscripten.h>

#include <cstdint>
#include <optional>
#include <string>

#include "model/run_window.h"
#include "numeric/exceptions.h"
#include "numeric/text/decimal_text.h"
#include "shell/control_roles.h"
#include "web/application.h"

extern "C" {

// The page's start-up under the process-wide handler; returns the exit code, 0 while the
// program goes on.
EMSCRIPTEN_KEEPALIVE int Startup() {
  static TApplication application;
  return application.RunStartup([] { Application->Initialize(); });
}

// Reports an error that escaped a handler of the page. Returns once the report is over
// (OK); Cancel, or a second error while a report is open, ends the program instead.
EMSCRIPTEN_KEEPALIVE void ReportError(const char* message) {
  const std::string text = message;
  Application->Guard([&text] { throw Exception(text); });
}

// A field's text for a case link: a real number's text under the separators `from`
// (decimal, thousand) written for `to` (RewriteDecimalText). Null where the text is no real
// number under `from`, or where the field holds a whole number, which needs no rewriting.
EMSCRIPTEN_KEEPALIVE const char* CaseFieldText(const char* name, const char* text,
                                               std::uint32_t from_decimal,
                                               std::uint32_t from_thousand,
                                               std::uint32_t to_decimal,
                                               std::uint32_t to_thousand) {
  static std::string written;
  const auto field = FieldOfControl(name);
  if (!field || !HoldsRealNumber(*field)) return nullptr;
  const auto rewritten = RewriteDecimalText(
      text, {static_cast<char32_t>(from_decimal), static_cast<char32_t>(from_thousand)},
      {static_cast<char32_t>(to_decimal), static_cast<char32_t>(to_thousand)});
  if (!rewritten) return nullptr;
  written = *rewritten;
  return written.c_str();
}

}  // extern "C"
