/*
 * Builds the main window from the layout table and gives the population run its access to it.
 * CreateControls makes one widget for each row and files the edits and result labels by role, so
 * that FieldText and SetCaption find them by index. The widgets are children of the form, which
 * deletes them. A click passes through the guard to Button1Click, which hands the form itself to
 * the run.
 */
#include "qt/form1.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <array>
#include <cstddef>
#include <limits>

#include "model/population_run.h"
#include "qt/image_view.h"
#include "qt/panel.h"
#include "shell/control_roles.h"
#include "shell/form_layout.h"
#include "shell/tab_order.h"

// Still null while the constructor runs: CreateForm assigns it only afterwards.
TForm1* Form1 = nullptr;

namespace {
QLabel* CreateLabel(const QString& text, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setTextFormat(Qt::PlainText);  // a result text is never taken for markup
  label->setAutoFillBackground(false);
  return label;
}

QLineEdit* CreateEdit(QWidget* parent) {
  auto* edit = new QLineEdit(parent);
  // QLineEdit otherwise cuts its text at 32767 characters.
  edit->setMaxLength(std::numeric_limits<int>::max());
  return edit;
}

QPushButton* CreateButton(const QString& text, QWidget* parent) {
  auto* button = new QPushButton(text, parent);
  button->setAutoDefault(false);
  button->setDefault(false);
  button->setFocusPolicy(Qt::StrongFocus);
  return button;
}
}  // namespace

TForm1::TForm1(TEventGuard guard, QWidget* parent) : QWidget(parent), guard_(std::move(guard)) {
  setWindowTitle(QString::fromUtf8(kForm1Caption));
  CreateControls();
  move(kForm1Bounds.Left, kForm1Bounds.Top);
  resize(kForm1Bounds.Width, kForm1Bounds.Height);
  // The guard catches what the handler raises, so no exception travels through Qt's signal
  // delivery. Button1 exists only after CreateControls, which must therefore come first.
  connect(Button1, &QPushButton::clicked, this,
          [this] { guard_([this] { Button1Click(Button1); }); });
  Edit(TField::EditA)->setFocus();
}

void TForm1::CreateControls() {
  // Indexed like kForm1Controls, because kTabStops refers to controls by row.
  std::array<QWidget*, kForm1Controls.size()> controls{};
  for (std::size_t i = 0; i < kForm1Controls.size(); ++i) {
    const TControlRow& row = kForm1Controls[i];
    const QString text = QString::fromUtf8(row.Text);
    QWidget* control = nullptr;
    switch (row.Kind) {
      case TControlKind::Label: {
        QLabel* label = CreateLabel(text, this);
        // Headings and captions have no role and are not kept; only result labels change later.
        if (const auto role = ResultLabelOfControl(row.Name)) {
          results_[static_cast<std::size_t>(*role)] = label;
        }
        control = label;
        break;
      }
      case TControlKind::Edit: {
        QLineEdit* edit = CreateEdit(this);
        edit->setAccessibleName(QString::fromUtf8(row.AccessibleName));
        // Each Edit row must name a field: the optional is dereferenced without a test.
        edits_[static_cast<std::size_t>(*FieldOfControl(row.Name))] = edit;
        control = edit;
        break;
      }
      case TControlKind::Button:
        control = Button1 = CreateButton(text, this);
        break;
      case TControlKind::Image:
        control = Image1 = new TImage(this);
        break;
      case TControlKind::Panel:
        control = new TPanel(text, this);
        break;
    }
    control->setObjectName(QString::fromUtf8(row.Name));
    control->setGeometry(row.Bounds.Left, row.Bounds.Top, row.Bounds.Width, row.Bounds.Height);
    // Must follow setGeometry: it keeps the position but replaces the table's size.
    if (row.Kind == TControlKind::Label) control->adjustSize();  // sizes itself to its text
    controls[i] = control;
  }
  // Qt walks the chain itself, both ways and round.
  for (std::size_t k = 1; k < kTabStopCount; ++k) {
    // Links each stop to the one before it, so the loop starts at 1.
    setTabOrder(controls[kTabStops[k - 1]], controls[kTabStops[k]]);
  }
}

void TForm1::Button1Click(QObject* /*Sender*/) {
  PopulationRun(*this);
}

std::string TForm1::FieldText(TField field) const {
  return Edit(field)->text().toStdString();
}

TCanvas& TForm1::Canvas() {
  // The first call creates the raster at the image's current size, so the geometry must be set by
  // then.
  return Image1->Canvas();
}

void TForm1::SetCaption(TResultLabel label, const std::string& caption) {
  QLabel* target = ResultLabel(label);
  target->setText(QString::fromStdString(caption));
  // No layout resizes the label, so a longer text would be cut off at the old size.
  target->adjustSize();
}
