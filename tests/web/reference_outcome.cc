// What the page must show, from the native side, for the browser tests (page_test.py):
//   talovir_web_reference layout
//     the window's layout table, one control a line: name, kind, left, top, width, height,
//     tab order, accessible name, text (tab-separated; the window itself first)
//   talovir_web_reference runs DECIMAL THOUSAND < RUNS
//     runs, one a line of nine tab-separated field texts, one after another on one window
//     (so the picture and pen carry over), through the step-by-step reference run, with
//     the given separators (code points); for each three lines: "captions" and the five
//     captions, "fault" and the fault's message (empty for none), "pixels" and the
//     raster's RGB bytes in hex ("-" while the window has no picture)
//   talovir_web_reference values DECIMAL THOUSAND < RUNS
//     the same runs; for each seven lines: "captions" and the five captions, "fault" and
//     the fault as "<class>: <message>" (empty for none), then for each curve "curve", how
//     many points it drew (-1 where the run ended before it) and the bits of the first 21
//     plotted values, each as 16 hex digits
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <sstream>
#include <string>
#include <string_view>

#include "numeric/exceptions.h"
#include "numeric/fp_environment.h"
#include "numeric/text/format_settings.h"
#include "shell/form_layout.h"
#include "tests/support/fake_window.h"
#include "tests/support/fault_text.h"
#include "tests/support/reference_run.h"

namespace {
const char* KindName(TControlKind kind) {
  switch (kind) {
    case TControlKind::Label:
      return "label";
    case TControlKind::Edit:
      return "edit";
    case TControlKind::Button:
      return "button";
    case TControlKind::Image:
      return "image";
    case TControlKind::Panel:
      return "panel";
  }
  return "?";
}

int PrintLayout() {
  const TControlBounds& w = kForm1Bounds;
  std::cout << "Form1\twindow\t" << w.Left << '\t' << w.Top << '\t' << w.Width << '\t' << w.Height
            << "\t-1\t\t" << kForm1Caption << '\n';
  for (const TControlRow& row : kForm1Controls) {
    const TControlBounds& b = row.Bounds;
    std::cout << row.Name << '\t' << KindName(row.Kind) << '\t' << b.Left << '\t' << b.Top << '\t'
              << b.Width << '\t' << b.Height << '\t' << row.TabOrder << '\t' << row.AccessibleName
              << '\t' << row.Text << '\n';
  }
  return 0;
}

void PrintCaptions(const TFakeWindow& window) {
  std::cout << "captions";
  for (const std::string& caption : window.Captions) std::cout << '\t' << caption;
}

void PrintOutcome(const TFakeWindow& window, const std::string& fault) {
  PrintCaptions(window);
  std::cout << "\nfault\t" << fault << "\npixels\t";
  if (!window.Plot) {
    std::cout << "-\n";
    return;
  }
  const TRaster& raster = window.Plot->Raster();
  const std::uint8_t* bytes = raster.Bytes();
  static constexpr char kHex[] = "0123456789abcdef";
  std::string hex;
  for (int i = 0; i < raster.BytesPerLine() * raster.Height(); ++i) {
    hex += kHex[bytes[i] >> 4];
    hex += kHex[bytes[i] & 15];
  }
  std::cout << hex << '\n';
}

// Reads runs from standard input, one a line of nine tab-separated field texts, and steps
// each on one window (so the picture and pen carry over); print(window) tells each outcome.
template <class TPrint>
int EachRun(char32_t decimal, char32_t thousand, TPrint print) {
  SetFloatingPointEnvironment();
  DefaultFormatSettings = {decimal, thousand};
  TFakeWindow window;
  std::string line;
  while (std::getline(std::cin, line)) {
    std::istringstream fields(line);
    for (std::string& field : window.Fields) std::getline(fields, field, '\t');
    print(window);
  }
  return 0;
}

int PrintRuns(char32_t decimal, char32_t thousand) {
  return EachRun(decimal, thousand, [](TFakeWindow& window) {
    std::string fault;
    try {
      ReferenceRun(window);
    } catch (const Exception& e) {
      fault = e.Message;
    }
    PrintOutcome(window, fault);
  });
}

// The steps whose points lie on the plot, x = 0 to its right edge.
constexpr std::size_t kShownSteps = kPlotWidth / kPixelsPerStep + 1;

int PrintValues(char32_t decimal, char32_t thousand) {
  return EachRun(decimal, thousand, [](TFakeWindow& window) {
    TReferenceValues values;
    values.Kept = kShownSteps;
    std::string fault;
    try {
      ReferenceRunWithValues(window, values);
    } catch (const Exception& e) {
      fault = FaultText(e);
    }
    PrintCaptions(window);
    std::cout << "\nfault\t" << fault << '\n';
    for (std::size_t c = 0; c < values.Values.size(); ++c) {
      const bool reached = static_cast<int>(c) < values.Reached;
      std::cout << "curve\t" << (reached ? values.Plotted[c] : -1);
      for (const double v : values.Values[c]) {
        std::uint64_t bits = 0;
        std::memcpy(&bits, &v, sizeof bits);
        char hex[17];
        std::snprintf(hex, sizeof hex, "%016" PRIx64, bits);
        std::cout << '\t' << hex;
      }
      std::cout << '\n';
    }
  });
}
}  // namespace

int main(int argc, char** argv) {
  const std::string_view mode = argc > 1 ? argv[1] : "";
  if (mode == "layout" && argc == 2) return PrintLayout();
  if ((mode == "runs" || mode == "values") && argc == 4) {
    const auto decimal = static_cast<char32_t>(std::stoul(argv[2]));
    const auto thousand = static_cast<char32_t>(std::stoul(argv[3]));
    return mode == "runs" ? PrintRuns(decimal, thousand) : PrintValues(decimal, thousand);
  }
  std::cerr << "usage: talovir_web_reference layout | runs|values DECIMAL THOUSAND < RUNS\n";
  return 2;
}
