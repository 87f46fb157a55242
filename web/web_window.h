#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "model/curve_trace.h"
#include "model/run_window.h"

// The window as the run in the page's worker sees it: the field texts the page sent, the
// plot's canvas (created at the first access, at Image1's size, and kept as long as the
// page), and the result captions, which start as the labels' texts in the layout.
class TWebWindow : public TRunWindow {
 public:
  TWebWindow();

  void SetFieldText(TField field, std::string text);
  std::string FieldText(TField field) const override;
  TCanvas& Canvas() override;
  void SetCaption(TResultLabel label, const std::string& caption) override;
  void ShowProgress(std::int64_t done, std::int64_t total) override;
  void ShowCurve(std::size_t curve, const TCurveTrace& trace) override;

  const std::string& Caption(TResultLabel label) const;
  // The canvas once a run has created it, otherwise null: the plot has no picture.
  const TCanvas* Picture() const { return canvas_.get(); }
  // The curves of the last run that drew any, in curve order up to the one it ended in,
  // and that run's N: what the plot shows, for the page's table of values.
  const std::vector<TCurveTrace>& ShownCurves() const { return shown_; }
  std::int32_t ShownN() const { return shown_n_; }

  std::function<void(std::int64_t done, std::int64_t total)> OnProgress;

 private:
  std::array<std::string, kFieldCount> fields_;
  std::array<std::string, kResultLabelCount> captions_;
  std::unique_ptr<TCanvas> canvas_;
  std::vector<TCurveTrace> shown_;
  std::int32_t shown_n_ = 0;
};
