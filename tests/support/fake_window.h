#pragma once

#include <array>
#include <memory>
#include <string>

#include "model/plot_geometry.h"
#include "model/run_window.h"

// The window as the run sees it, without a display: field texts to set, a canvas created
// at first access, captions that start as the labels' names.
class TFakeWindow : public TRunWindow {
 public:
  std::array<std::string, kFieldCount> Fields;
  std::array<std::string, kResultLabelCount> Captions =
      std::to_array<std::string>({"Label7", "Label10", "Label23", "Label17", "Label18"});
  std::unique_ptr<TCanvas> Plot;

  void SetFields(const std::array<std::string, kFieldCount>& texts) { Fields = texts; }
  std::string FieldText(TField field) const override { return Fields[static_cast<int>(field)]; }
  TCanvas& Canvas() override {
    if (!Plot) Plot = std::make_unique<TCanvas>(kPlotWidth, kPlotHeight);
    return *Plot;
  }
  void SetCaption(TResultLabel label, const std::string& caption) override {
    Captions[static_cast<int>(label)] = caption;
  }
  const std::string& Caption(TResultLabel label) const { return Captions[static_cast<int>(label)]; }
};
