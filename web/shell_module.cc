// The module of the page itself: the application object and its error report. Faults of a
// run arrive from the worker as their messages and are raised again here, inside the
// guard, so that the shared rules decide what the user sees and what follows.
#include <emscripten/emscripten.h>

#include <string>

#include "numeric/exceptions.h"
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

}  // extern "C"
