// The module of the page's worker: the run of the start button over a TWebWindow that
// lives as long as the page, so the picture, pen and brush carry from run to run. The
// worker script hands it the field texts, calls Run and reads back the captions, the
// picture and the fault's message.
#include <emscripten/emscripten.h>

#include <cstdint>
#include <exception>
#include <string>
#include <vector>

#include "model/population_run.h"
#include "numeric/text/format_settings.h"
#include "shell/control_roles.h"
#include "shell/error_text.h"
#include "web/rgba_picture.h"
#include "web/web_window.h"

namespace {
TWebWindow& Window() {
  static TWebWindow window;
  return window;
}
std::string fault_message;
std::vector<std::uint8_t> picture;
}  // namespace

// Tells the worker script how far the run is; it passes that on to the page.
EM_JS(void, PostProgress, (double done, double total), { Module["onProgress"](done, total); });

extern "C" {

// The separators of the browser's language, read once by the page as it starts.
EMSCRIPTEN_KEEPALIVE void SetSeparators(std::uint32_t decimal, std::uint32_t thousand) {
  DefaultFormatSettings = {static_cast<char32_t>(decimal), static_cast<char32_t>(thousand)};
}

// Sets the text of the field with that name; returns 0 where no field has it.
EMSCRIPTEN_KEEPALIVE int SetFieldText(const char* name, const char* text) {
  const auto field = FieldOfControl(name);
  if (!field) return 0;
  Window().SetFieldText(*field, text);
  return 1;
}

// One press of the start button. Returns 1 where the run ended with a fault, whose message
// FaultMessage then gives; what was drawn and written stays, as on the desktop.
EMSCRIPTEN_KEEPALIVE int Run() {
  Window().OnProgress = [](std::int64_t done, std::int64_t total) {
    PostProgress(static_cast<double>(done), static_cast<double>(total));
  };
  try {
    PopulationRun(Window());
    return 0;
  } catch (...) {
    fault_message = ExceptionMessage(std::current_exception());
    return 1;
  }
}

EMSCRIPTEN_KEEPALIVE const char* FaultMessage() {
  return fault_message.c_str();
}

// The caption of the result label with that name, or null where no result label has it.
EMSCRIPTEN_KEEPALIVE const char* ResultCaption(const char* name) {
  const auto label = ResultLabelOfControl(name);
  return label ? Window().Caption(*label).c_str() : nullptr;
}

// The picture as RGBA bytes, PictureWidth() by PictureHeight(), or null while the plot
// has none. Valid until the next call.
EMSCRIPTEN_KEEPALIVE const std::uint8_t* Picture() {
  const TCanvas* canvas = Window().Picture();
  if (!canvas) return nullptr;
  picture = RgbaPicture(canvas->Raster());
  return picture.data();
}

EMSCRIPTEN_KEEPALIVE int PictureWidth() {
  return Window().Picture() ? Window().Picture()->Raster().Width() : 0;
}

EMSCRIPTEN_KEEPALIVE int PictureHeight() {
  return Window().Picture() ? Window().Picture()->Raster().Height() : 0;
}

}  // extern "C"
