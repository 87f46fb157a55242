#pragma once

#include <QWidget>
#include <array>
#include <functional>

#include "model/run_window.h"
#include "shell/event_guard.h"

class QLabel;
class QLineEdit;
class QPushButton;
class TImage;

// The main window: headings, the fields, the start button, the result labels,
// the plot and the panel, each placed as its layout gives it and never laid out again.
class TForm1 : public QWidget, public TRunWindow {
  Q_OBJECT

 public:
  TForm1(TEventGuard guard, QWidget* parent = nullptr);

  // The click handler of Button1: the population run.
  void Button1Click(QObject* Sender);

  // What the run needs of the window.
  std::string FieldText(TField field) const override;
  TCanvas& Canvas() override;
  void SetCaption(TResultLabel label, const std::string& caption) override;

  QLineEdit* Edit(TField field) const { return edits_[static_cast<std::size_t>(field)]; }
  QLabel* ResultLabel(TResultLabel label) const {
    return results_[static_cast<std::size_t>(label)];
  }
  QPushButton* Button1 = nullptr;
  TImage* Image1 = nullptr;

 private:
  void CreateControls();

  TEventGuard guard_;
  std::array<QLineEdit*, kFieldCount> edits_{};
  std::array<QLabel*, kResultLabelCount> results_{};
};

// The one main window, set by Application.CreateForm.
extern TForm1* Form1;
