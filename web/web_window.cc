/*
 * Holds what passes between the page and a run: field texts set beforehand are read through
 * FieldText, while the captions, canvas and curves that the run writes stay in members for the
 * page to read afterwards. Field and label values index their arrays directly, with no range
 * check.
 */
#include "web/web_window.h"

#include <stdexcept>

#include "numeric/text/str_to_int.h"
#include "shell/control_roles.h"
#include "shell/form_layout.h"

TWebWindow::TWebWindow() {
  for (const TControlRow& row : kForm1Controls) {
    if (const auto label = ResultLabelOfControl(row.Name)) {
      captions_[static_cast<std::size_t>(*label)] = row.Text;
    }
  }
}

void TWebWindow::SetFieldText(TField field, std::string text) {
  fields_[static_cast<std::size_t>(field)] = std::move(text);
}

std::string TWebWindow::FieldText(TField field) const {
  return fields_[static_cast<std::size_t>(field)];
}

TCanvas& TWebWindow::Canvas() {
  if (!canvas_) {
    canvas_ = std::make_unique<TCanvas>(kImage1Bounds.Width, kImage1Bounds.Height);
  }
  return *canvas_;
}

void TWebWindow::SetCaption(TResultLabel label, const std::string& caption) {
  captions_[static_cast<std::size_t>(label)] = caption;
}

void TWebWindow::ShowProgress(std::int64_t done, std::int64_t total) {
  if (OnProgress) OnProgress(done, total);
}

const std::string& TWebWindow::Caption(TResultLabel label) const {
  return captions_[static_cast<std::size_t>(label)];
}

void TWebWindow::ShowCurve(std::size_t curve, const TCurveTrace& trace) {
  // Curve 0 marks a new drawing, so a run that ends before it leaves the earlier curves and their
  // N in place.
  if (curve == 0) {
    shown_.clear();
    // The run converted this text a moment ago: it converts again, to the same N.
    shown_n_ = StrToInt(FieldText(TField::EditN));
  }
  shown_.push_back(trace);
}
