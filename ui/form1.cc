/*
 * Builds the main window from the layout table and gives the population run its access to it. The
 * constructor creates the controls first, because connecting the button and setting the focus need
 * them. A click goes through guard_ to Button1Click, which passes the form to PopulationRun; the
 * run can then use FieldText, Canvas and SetCaption. The controls are children of the form, so Qt
 * deletes them with it and the stored pointers own nothing.
 */
#include "ui/form1.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <limits>
#include <map>
#include <string_view>

#include "model/population_run.h"
#include "ui/form_layout.h"
#include "ui/image_view.h"
#include "ui/panel.h"

TForm1* Form1 = nullptr;

namespace {
// The layout names of the fields and result labels, in the order of their enumerations.
constexpr std::array<std::string_view, 9> kFieldNames = {
    "EditA", "EditB", "EditC", "EditD", "EditF", "EditG", "EditX", "EditY", "EditN"};
constexpr std::array<std::string_view, 5> kResultLabelNames = {"Label7", "Label10", "Label23",
                                                               "Label17", "Label18"};

// Returns the position of the name, which doubles as the enumeration value, or -1 if it is not
// listed.
template <std::size_t K>
int IndexOf(const std::array<std::string_view, K>& names, std::string_view name) {
  for (std::size_t i = 0; i < K; ++i) {
    if (names[i] == name) return static_cast<int>(i);
  }
  return -1;
}

QLabel* CreateLabel(const QString& text, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setTextFormat(Qt::PlainText);  // a result text is never taken for markup
  label->setAutoFillBackground(false);
  return label;
}

QLineEdit* CreateEdit(QWidget* parent) {
  auto* edit = new QLineEdit(parent);
  // Lifts the default limit of 32767 characters, beyond which pasted text would be cut.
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
  // The handler runs inside guard_ because an exception must not leave a slot and enter Qt's event
  // loop.
  connect(Button1, &QPushButton::clicked, this,
          [this] { guard_([this] { Button1Click(Button1); }); });
  Edit(TField::EditA)->setFocus();
}

void TForm1::CreateControls() {
  std::map<int, QWidget*> tab_stops;
  for (const TControlRow& row : kForm1Controls) {
    const QString text = QString::fromUtf8(row.Text);
    QWidget* control = nullptr;
    switch (row.Kind) {
      case TControlKind::Label: {
        QLabel* label = CreateLabel(text, this);
        // Most labels are fixed captions, for which IndexOf gives -1; only the five result labels
        // are kept for SetCaption.
        if (const int i = IndexOf(kResultLabelNames, row.Name); i >= 0) results_[i] = label;
        control = label;
        break;
      }
      case TControlKind::Edit: {
        QLineEdit* edit = CreateEdit(this);
        edit->setAccessibleName(QString::fromUtf8(row.AccessibleName));
        // The index is used unchecked, so each edit row's name must be in kFieldNames.
        edits_[IndexOf(kFieldNames, row.Name)] = edit;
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
    // For a label only the position lasts, as adjustSize then replaces the size.
    control->setGeometry(row.Bounds.Left, row.Bounds.Top, row.Bounds.Width, row.Bounds.Height);
    if (row.Kind == TControlKind::Label) control->adjustSize();  // sizes itself to its text
    // The map sorts the controls by tab order, whatever their creation order; a repeated number
    // would replace the earlier control.
    if (row.TabOrder >= 0) tab_stops[row.TabOrder] = control;
  }
  for (auto it = tab_stops.begin(); std::next(it) != tab_stops.end(); ++it) {
    setTabOrder(it->second, std::next(it)->second);
  }
}

void TForm1::Button1Click(QObject* /*Sender*/) {
  PopulationRun(*this);
}

std::string TForm1::FieldText(TField field) const {
  return Edit(field)->text().toStdString();
}

TCanvas& TForm1::Canvas() {
  return Image1->Canvas();
}

void TForm1::SetCaption(TResultLabel label, const std::string& caption) {
  QLabel* target = ResultLabel(label);
  target->setText(QString::fromStdString(caption));
  // Without this the label would keep its old size and cut off a longer text.
  target->adjustSize();
}
