#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "plot/canvas.h"

struct TCurveTrace;

// The input fields, in the order of the window's layout (shell/control_roles.h holds the
// layout's edit fields to them); EditN stays last.
enum class TField { EditA, EditB, EditC, EditD, EditF, EditG, EditX, EditY, EditN };
inline constexpr std::size_t kFieldCount = static_cast<std::size_t>(TField::EditN) + 1;
// A field's place in an array of the fields (one for each TField, in its order).
constexpr std::size_t FieldIndex(TField field) {
  return static_cast<std::size_t>(field);
}

// N holds a whole number (StrToInt), which reads alike under every decimal separator; every
// other field a real one (StrToFloat).
inline constexpr bool HoldsRealNumber(TField field) {
  return field != TField::EditN;
}

// The result labels, one for each curve of model/curve_table.h (kCurves), in the order the
// run writes them; the count names the last.
enum class TResultLabel { Label7, Label10, Label23, Label17, Label18 };
inline constexpr std::size_t kResultLabelCount =
    static_cast<std::size_t>(TResultLabel::Label18) + 1;

// What the run needs of the main window: the field texts, the plot canvas and the result
// captions. The real window and the tests' window both provide it.
class TRunWindow {
 public:
  virtual ~TRunWindow() = default;
  // The field's text as the user left it, UTF-8.
  virtual std::string FieldText(TField field) const = 0;
  // Image1.Canvas: the first access creates the raster.
  virtual TCanvas& Canvas() = 0;
  virtual void SetCaption(TResultLabel label, const std::string& caption) = 0;
  // How many of the run's N steps are done, told now and then during a long run (every
  // kProgressSteps steps) so that a window that runs it apart can show how far it is.
  virtual void ShowProgress(std::int64_t /*done*/, std::int64_t /*total*/) {}
  // Curve `curve` (0 to 4) as the run is about to draw it: its plotted values and its result
  // or fault. Told for each curve the run reaches, in curve order from curve 0, so that a
  // window that shows the values (the page's table) can keep what the plot shows.
  virtual void ShowCurve(std::size_t /*curve*/, const TCurveTrace& /*trace*/) {}
};
