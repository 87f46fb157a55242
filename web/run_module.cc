// The module of the page's workers: the run of the start button over a TWebWindow that
// lives as long as the page, so the picture, pen and brush carry from run to run. The
// worker script hands it the field texts, calls Run and reads back the captions, the
// picture and the fault's message. Where the page has more than one core, the run
// worker's core calls StartRun, TakeTraces for each group's traces until TracesComplete,
// and FinishRun instead, and a worker for each job group, each with a core of its own,
// calls TraceGroup.
#include <emscripten/emscripten.h>

#include <cstdint>
#include <exception>
#include <stdexcept>
#include <string>
#include <vector>

#include "model/population_run.h"
#include "model/run_steps.h"
#include "model/trace_assembly.h"
#include "model/trace_record.h"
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
std::string fault_class;                 // the last CurveFaultClass
std::string result_label_name;           // the last ResultLabelName
std::vector<std::uint8_t> group_record;  // the last TraceGroup's traces
TTraceAssembly assembly;                 // the groups' traces taken for FinishRun

// A result label by its index from the page; one out of range is the page's fault.
TResultLabel ResultLabelAt(int label) {
  if (label < 0 || static_cast<std::size_t>(label) >= kResultLabelCount)
    throw std::out_of_range("no result label has that index");
  return static_cast<TResultLabel>(label);
}

// Calls `step`; returns 1 where it raised, whose message FaultMessage then gives.
template <class TStep>
int CallCatchingFault(TStep step) {
  try {
    step();
    return 0;
  } catch (...) {
    fault_message = ExceptionMessage(std::current_exception());
    return 1;
  }
}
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
  return CallCatchingFault([] { PopulationRun(Window()); });
}

// The run up to its traces: a field that does not convert ends it here (returns 1).
EMSCRIPTEN_KEEPALIVE int StartRun() {
  assembly = TTraceAssembly();
  return CallCatchingFault([] { StartPopulationRun(Window()); });
}

// Traces the job group for the fields set; its traces are then TraceRecord(), and the
// result is 1 where they hold a fault, which makes the later groups' traces moot. Returns
// -1, with FaultMessage, where tracing failed as such.
EMSCRIPTEN_KEEPALIVE int TraceGroup(int group) {
  Window().OnProgress = [](std::int64_t done, std::int64_t total) {
    PostProgress(static_cast<double>(done), static_cast<double>(total));
  };
  std::vector<TCurveTrace> traces;
  if (CallCatchingFault(
          [&] { traces = TraceJobGroup(Window(), static_cast<std::size_t>(group)); })) {
    return -1;
  }
  group_record = EncodeTraces(traces);
  return HoldsFault(traces) ? 1 : 0;
}

EMSCRIPTEN_KEEPALIVE const std::uint8_t* TraceRecord() {
  return group_record.data();
}

EMSCRIPTEN_KEEPALIVE int TraceRecordSize() {
  return static_cast<int>(group_record.size());
}

// Takes a group's traces, TraceRecord's bytes from its worker, for FinishRun. Returns 1
// where they are no group's traces, with FaultMessage.
EMSCRIPTEN_KEEPALIVE int TakeTraces(int group, const std::uint8_t* bytes, int size) {
  return CallCatchingFault([&] {
    assembly.Take(static_cast<std::size_t>(group),
                  DecodeTraces({bytes, static_cast<std::size_t>(size)}));
  });
}

// 1 once the traces taken decide the run: every group's up to the first that faulted.
EMSCRIPTEN_KEEPALIVE int TracesComplete() {
  return assembly.Complete() ? 1 : 0;
}

// The rest of the run started by StartRun, with the groups' traces taken: every group's
// up to the first that faulted. Returns 1 where it ends with a fault, as Run does.
EMSCRIPTEN_KEEPALIVE int FinishRun() {
  return CallCatchingFault([] { FinishPopulationRun(Window(), assembly.Traces()); });
}

EMSCRIPTEN_KEEPALIVE const char* FaultMessage() {
  return fault_message.c_str();
}

// The result labels in TResultLabel's order: how many, each one's name in the layout (the
// page's id of it) and its caption.
EMSCRIPTEN_KEEPALIVE int ResultLabelCount() {
  return static_cast<int>(kResultLabelCount);
}

EMSCRIPTEN_KEEPALIVE const char* ResultLabelName(int label) {
  result_label_name = NameOfResultLabel(ResultLabelAt(label));
  return result_label_name.c_str();
}

EMSCRIPTEN_KEEPALIVE const char* ResultCaption(int label) {
  return Window().Caption(ResultLabelAt(label)).c_str();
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

// The curves that the plot shows, for the page's table of values: how many the last run
// that drew any reached (0 to 5), and its N; then for each the plotted values, one a
// drawn step, the result text (empty where the curve faulted) and its fault: where
// (TFaultPlace, which the page's constants name), at which step, its class and message.
// Pointers are valid until the next run or the next call of the same function.
EMSCRIPTEN_KEEPALIVE int ShownCurves() {
  return static_cast<int>(Window().ShownCurves().size());
}

EMSCRIPTEN_KEEPALIVE int ShownN() {
  return Window().ShownN();
}

EMSCRIPTEN_KEEPALIVE const double* CurveValues(int curve) {
  return Window().ShownCurves().at(static_cast<std::size_t>(curve)).Values.data();
}

EMSCRIPTEN_KEEPALIVE int CurveValueCount(int curve) {
  return static_cast<int>(Window().ShownCurves().at(static_cast<std::size_t>(curve)).Values.size());
}

EMSCRIPTEN_KEEPALIVE const char* CurveResult(int curve) {
  const TCurveTrace& trace = Window().ShownCurves().at(static_cast<std::size_t>(curve));
  return trace.Fault ? "" : trace.Result.c_str();
}

EMSCRIPTEN_KEEPALIVE int CurveFaultPlace(int curve) {
  return static_cast<int>(Window().ShownCurves().at(static_cast<std::size_t>(curve)).FaultPlace);
}

EMSCRIPTEN_KEEPALIVE int CurveFaultStep(int curve) {
  return Window().ShownCurves().at(static_cast<std::size_t>(curve)).FaultStep;
}

EMSCRIPTEN_KEEPALIVE const char* CurveFaultClass(int curve) {
  const TCurveTrace& trace = Window().ShownCurves().at(static_cast<std::size_t>(curve));
  fault_class = trace.Fault ? FaultClassName(trace.Fault) : "";
  return fault_class.c_str();
}

EMSCRIPTEN_KEEPALIVE const char* CurveFaultMessage(int curve) {
  const TCurveTrace& trace = Window().ShownCurves().at(static_cast<std::size_t>(curve));
  fault_message = trace.Fault ? ExceptionMessage(trace.Fault) : "";
  return fault_message.c_str();
}

}  // extern "C"
