#include "web/application.h"

#include <emscripten/emscripten.h>

TApplication* Application = nullptr;

namespace {
// The page's dialog; this call waits (the module is suspended, the browser goes on) until
// it is answered: 1 for OK, 2 for Cancel.
EM_ASYNC_JS(int, ShowPageDialog, (const char* text, const char* caption, unsigned flags), {
  return await Module["showMessageBox"](UTF8ToString(text), UTF8ToString(caption), flags);
});
}  // namespace

TApplication::TApplication() {
  Application = this;
}

TApplication::~TApplication() {
  if (Application == this) Application = nullptr;
}

void TApplication::Initialize() {
  ClearTerminated();
  MarkInitialized();
}

std::string TApplication::GetTitle() const {
  return TALOVIR_PROGRAM_NAME;
}

int TApplication::ShowMessageBox(const std::string& text, const std::string& caption,
                                 unsigned flags) {
  return ShowPageDialog(text.c_str(), caption.c_str(), flags);
}
