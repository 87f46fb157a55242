#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "model/run_window.h"
#include "win32/custom_form.h"
#include "win32/image_view.h"
#include "win32/panel.h"

// The main window: headings, the fields, the start button, the result labels,
// the plot and the panel, each placed as its layout gives it and never laid out again.
// Labels, fields and the button are the system's standard controls, so every text the
// user sees is readable with WM_GETTEXT.
class TForm1 : public TCustomForm, public TRunWindow {
 public:
  explicit TForm1(TEventGuard guard);

  // The click handler of Button1: the population run.
  void Button1Click(HWND Sender);

  // What the run needs of the window.
  std::string FieldText(TField field) const override;
  TCanvas& Canvas() override;
  void SetCaption(TResultLabel label, const std::string& caption) override;

  void Show() override;
  // Tab and Shift+Tab through the tab stops in their order; Enter and Escape start nothing.
  bool PreTranslateMessage(const MSG& message) override;

  // The controls in creation order, and one by its layout name (nullptr for none).
  const std::vector<HWND>& Controls() const { return controls_; }
  HWND Control(std::string_view name) const;
  HWND Edit(TField field) const { return edits_[static_cast<std::size_t>(field)]; }
  HWND ResultLabel(TResultLabel label) const { return results_[static_cast<std::size_t>(label)]; }
  HWND Button1 = nullptr;
  TImage* Image1 = nullptr;

 protected:
  LRESULT WindowProc(UINT message, WPARAM wparam, LPARAM lparam) override;

 private:
  void CreateControls();
  bool IsLabel(HWND control) const;
  void SizeLabelToText(HWND label);
  void MoveFocus(bool forward);

  std::vector<HWND> controls_;
  std::vector<HWND> tab_stops_;  // in tab order
  std::array<HWND, kFieldCount> edits_{};
  std::array<HWND, kResultLabelCount> results_{};
  std::unique_ptr<TImage> image_;
  std::unique_ptr<TPanel> panel_;
  HWND focused_ = nullptr;  // the control that had the focus when the window was deactivated
};

// The one main window, set by Application->CreateForm.
extern TForm1* Form1;
