/*
 * Constructs the program's window without the application object, compares its controls with a
 * table of the expected layout, and drives it with keys and clicks. The fixture passes the form a
 * guard that counts handler runs and failures, so tests learn from the two counters whether a
 * press started a run and whether it failed. Tests that depend on focus or painting show and
 * activate the window first. A run of the worked example puts a picture on the plot, and grabbed
 * images are then compared with the canvas raster behind it.
 */
#include "qt/form1.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <string>
#include <vector>

#include "numeric/text/format_settings.h"
#include "qt/image_view.h"
#include "qt/panel.h"
#include "tests/support/field_row.h"

namespace {

// Builds a caption from countable blanks. They are part of the text the label must have and,
// through its size hint, of the label's width.
std::string Padded(int before, const std::string& words, int after) {
  return std::string(before, ' ') + words + std::string(after, ' ');
}

struct TExpectedControl {
  std::string Name;
  // Compared with the class name in the control's meta-object, so a derived control such as TImage
  // must declare its own meta-object to match.
  std::string Class;
  int Left, Top, Width, Height;  // a label's size is checked against its text instead
  std::string Text;
  // The layout check only asks whether this is negative; the order itself is tested by pressing
  // Tab through kTabCycle.
  int TabOrder;  // -1: takes no focus
};

// The window as the layout describes it, in creation order.
const std::vector<TExpectedControl> kExpectedControls = {
    {"Label1", "QLabel", 8, 16, 0, 0, Padded(20, "Неграниченный рост", 25), -1},
    {"Label2", "QLabel", 8, 80, 0, 0, Padded(20, "Ограниченный рост", 25), -1},
    {"Label3", "QLabel", 8, 136, 0, 0, Padded(12, "Ограниченный рост  с отловом", 5), -1},
    {"Label4", "QLabel", 3, 200, 0, 0, Padded(20, "Жертва-хищники", 25), -1},
    {"Label5", "QLabel", 9, 41, 0, 0, "a=  ", -1},
    {"Label6", "QLabel", 144, 41, 0, 0, "Xn=  ", -1},
    {"Label7", "QLabel", 176, 41, 0, 0, "Label7", -1},
    {"EditA", "QLineEdit", 40, 34, 41, 23, "", 0},
    {"Label8", "QLabel", 9, 104, 0, 0, "b=  ", -1},
    {"Label9", "QLabel", 144, 104, 0, 0, "Xn=  ", -1},
    {"Label10", "QLabel", 176, 104, 0, 0, "Label10", -1},
    {"EditB", "QLineEdit", 40, 97, 41, 23, "", 1},
    {"Label11", "QLabel", 9, 168, 0, 0, "c=  ", -1},
    {"Label12", "QLabel", 9, 232, 0, 0, "d=  ", -1},
    {"EditC", "QLineEdit", 40, 161, 41, 23, "", 2},
    {"EditD", "QLineEdit", 40, 225, 41, 23, "", 3},
    {"Label13", "QLabel", 112, 232, 0, 0, "f=  ", -1},
    {"Label14", "QLabel", 195, 232, 0, 0, "g=  ", -1},
    {"EditF", "QLineEdit", 136, 225, 41, 23, "", 4},
    {"EditG", "QLineEdit", 221, 225, 41, 23, "", 5},
    {"Label15", "QLabel", 9, 272, 0, 0, "Xn=  ", -1},
    {"Label16", "QLabel", 136, 272, 0, 0, "Yn=  ", -1},
    {"Label17", "QLabel", 40, 272, 0, 0, "Label17", -1},
    {"Label18", "QLabel", 168, 272, 0, 0, "Label18", -1},
    {"Label19", "QLabel", 3, 304, 0, 0, "X1=  ", -1},
    {"EditX", "QLineEdit", 40, 296, 41, 23, "", 6},
    {"EditY", "QLineEdit", 40, 336, 41, 23, "", 7},
    {"EditN", "QLineEdit", 40, 368, 41, 23, "", 8},
    {"Label20", "QLabel", 3, 336, 0, 0, "Y1=  ", -1},
    {"Label21", "QLabel", 0, 375, 0, 0, "N=  ", -1},
    {"Button1", "QPushButton", 112, 314, 122, 47, "ПУСК", 9},
    {"Image1", "TImage", 280, 8, 500, 300, "", -1},
    {"Label22", "QLabel", 144, 161, 0, 0, "Xn=  ", -1},
    {"Label23", "QLabel", 176, 160, 0, 0, "Label23", -1},
    {"Panel1", "TPanel", 192, 385, 498, 50, "Panel1", -1},
};

// Index 0 is the control with the first focus, and each Tab moves one index on, so the entries
// must stay in step with the TabOrder values above.
const char* const kTabCycle[] = {"EditA", "EditB", "EditC", "EditD", "EditF",
                                 "EditG", "EditX", "EditY", "EditN", "Button1"};

// The worked example.
const TFieldRow kWorkedExample = {.A = "2",
                                  .B = "0.5",
                                  .C = "0.1",
                                  .D = "0.8",
                                  .F = "0.2",
                                  .G = "0.3",
                                  .X1 = "1",
                                  .Y1 = "1",
                                  .N = "4"};

class Form1Test : public ::testing::Test {
 protected:
  // The guard runs the handler at once and counts it before the call, so a failing run raises both
  // counters. Swallowing the exception keeps it from passing through Qt's signal delivery, but it
  // also means that a test notices a failure only by looking at the failed counter.
  Form1Test()
      : form([this](const std::function<void()>& handler) {
          ++handled;
          try {
            handler();
          } catch (...) {
            ++failed;
          }
        }) {
    // A global setting, fixed here so that texts such as "0.5" and "1.89" hold whatever the
    // locale. It is set after the form is built but before any handler runs.
    DefaultFormatSettings = {U'.', U','};
  }

  // Activation is up to the window system and arrives later as an event; without the wait, focus
  // checks and key presses could come too early.
  void ShowAndActivate() {
    form.show();
    QApplication::setActiveWindow(&form);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
  }

  // Looks at the form's direct children only, so widgets that a control creates inside itself are
  // not found. Gives null if there is no such name.
  QWidget* Control(const std::string& name) const {
    return form.findChild<QWidget*>(QString::fromStdString(name), Qt::FindDirectChildrenOnly);
  }

  std::string FocusName() const {
    QWidget* focus = QApplication::focusWidget();
    return focus ? focus->objectName().toStdString() : "";
  }

  void EnterFields(const TFieldRow& texts) {
    for (std::size_t i = 0; i < kFieldCount; ++i)
      form.Edit(static_cast<TField>(i))
          ->setText(QString::fromStdString(texts[static_cast<TField>(i)]));
  }

  // Puts a picture on the plot: the worked example, started with the button.
  void RunWorkedExample() {
    EnterFields(kWorkedExample);
    form.Button1->click();
    // The guard has swallowed any exception, so this is where a broken run shows.
    ASSERT_EQ(failed, 0);
  }

  // Grabs the plot widget by itself, so labels that lie over it, being its siblings, are not in
  // the picture. The conversion gives it the format of the raster image, since images of different
  // formats do not compare equal.
  QImage ImageOnScreen() {
    return form.Image1->grab().toImage().convertToFormat(QImage::Format_RGB888);
  }

  // Both counters are declared before the form, so they are initialized before the guard that
  // writes to them is handed over, and they outlive the form.
  int handled = 0;
  int failed = 0;
  TForm1 form;
};

TEST_F(Form1Test, ControlsAreThoseOfTheLayoutInCreationOrder) {
  std::vector<std::string> created;
  // Qt keeps children in the order they were added, which makes this list the creation order. That
  // order is also the stacking order: a later sibling is drawn over an earlier one.
  for (QObject* child : form.children()) {
    if (child->isWidgetType()) created.push_back(child->objectName().toStdString());
  }
  // The loop below indexes both lists with the same number, so it must stop here if the sizes
  // differ.
  ASSERT_EQ(created.size(), kExpectedControls.size());
  for (std::size_t i = 0; i < kExpectedControls.size(); ++i) {
    const TExpectedControl& expected = kExpectedControls[i];
    SCOPED_TRACE(expected.Name);
    EXPECT_EQ(created[i], expected.Name);
    QWidget* control = Control(expected.Name);
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(control->metaObject()->className(), expected.Class);
    EXPECT_EQ(control->pos(), QPoint(expected.Left, expected.Top));
    if (auto* label = qobject_cast<QLabel*>(control)) {
      EXPECT_EQ(label->text().toStdString(), expected.Text);
      EXPECT_EQ(label->size(), label->sizeHint());  // sized to its text
    } else {
      EXPECT_EQ(control->size(), QSize(expected.Width, expected.Height));
    }
    if (auto* edit = qobject_cast<QLineEdit*>(control)) {
      EXPECT_EQ(edit->text(), QString());
    }
    if (auto* button = qobject_cast<QPushButton*>(control)) {
      EXPECT_EQ(button->text().toStdString(), expected.Text);
      EXPECT_FALSE(button->isDefault());
      EXPECT_FALSE(button->autoDefault());
    }
    if (auto* panel = qobject_cast<TPanel*>(control)) {
      EXPECT_EQ(panel->Caption().toStdString(), expected.Text);
      EXPECT_EQ(panel->frameShadow(), QFrame::Raised);
      EXPECT_EQ(panel->lineWidth(), 1);
    }
    EXPECT_EQ(control->focusPolicy() != Qt::NoFocus, expected.TabOrder >= 0);
  }
}

TEST_F(Form1Test, WindowHasItsCaptionPlaceAndClientSize) {
  EXPECT_EQ(form.windowTitle().toStdString(), "Таловир");
  EXPECT_EQ(form.pos(), QPoint(257, 48));
  EXPECT_EQ(form.size(), QSize(803, 429));
  // With no layout manager, the controls keep the coordinates they were given, which the resizing
  // test relies on.
  EXPECT_EQ(form.layout(), nullptr);
  EXPECT_TRUE(form.windowFlags() & Qt::WindowMaximizeButtonHint);
  EXPECT_TRUE(form.windowFlags() & Qt::WindowMinimizeButtonHint);
}

TEST_F(Form1Test, ResizingMovesNothing) {
  ShowAndActivate();
  // Goes both above and below the starting size of 803 x 429, so a control that follows an edge
  // would move in either direction.
  form.resize(1200, 900);
  form.resize(300, 200);
  QApplication::processEvents();
  for (const TExpectedControl& expected : kExpectedControls) {
    EXPECT_EQ(Control(expected.Name)->pos(), QPoint(expected.Left, expected.Top)) << expected.Name;
  }
  EXPECT_EQ(form.Image1->size(), QSize(500, 300));
}

TEST_F(Form1Test, FieldsHaveAccessibleNames) {
  const TFieldRow names = {
      .A = "a", .B = "b", .C = "c", .D = "d", .F = "f", .G = "g", .X1 = "X1", .Y1 = "Y1", .N = "N"};
  for (std::size_t i = 0; i < kFieldCount; ++i) {
    const TField field = static_cast<TField>(i);
    EXPECT_EQ(form.Edit(field)->accessibleName().toStdString(), names[field]);
  }
}

TEST_F(Form1Test, FirstFocusIsEditAAndTabCyclesThroughTheFieldsAndButton) {
  ShowAndActivate();
  EXPECT_EQ(FocusName(), "EditA");
  for (int step = 1; step <= 10; ++step) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    // Step 9 reaches index 9, Button1, and step 10 wraps to index 0, EditA.
    EXPECT_EQ(FocusName(), kTabCycle[step % 10]) << "after " << step << " Tab";
  }
  for (int step = 1; step <= 10; ++step) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    // Starts from EditA again: step 1 gives index 9, Button1, and step 10 gives 0, EditA.
    EXPECT_EQ(FocusName(), kTabCycle[(10 - step) % 10]) << "after " << step << " Shift+Tab";
  }
}

TEST_F(Form1Test, OnlyTheButtonStartsARun) {
  ShowAndActivate();
  for (const char* field : {"EditA", "EditN"}) {
    QTest::keyClick(Control(field), Qt::Key_Return);
    QTest::keyClick(Control(field), Qt::Key_Enter);
    QTest::keyClick(Control(field), Qt::Key_Escape);
  }
  EXPECT_EQ(handled, 0);
  form.Button1->setFocus();
  QTest::keyClick(form.Button1, Qt::Key_Space);  // activated from the keyboard
  // The fields are empty, so the run itself fails, but the guard counts it all the same.
  EXPECT_EQ(handled, 1);
  QTest::mouseClick(form.Button1, Qt::LeftButton);
  EXPECT_EQ(handled, 2);
}

TEST_F(Form1Test, FieldsHaveNoLengthLimit) {
  // Longer than the 32767 characters a QLineEdit holds by default, so the form has to raise that
  // limit for the text to survive.
  const QString pasted(100000, u'7');
  form.Edit(TField::EditN)->setText(pasted);
  EXPECT_EQ(form.FieldText(TField::EditN).size(), pasted.size());
  // Moves the cursor to the end without selecting, so that the insertion adds to the text and
  // replaces nothing.
  form.Edit(TField::EditN)->end(false);
  form.Edit(TField::EditN)->insert(QStringLiteral("8"));
  EXPECT_EQ(form.FieldText(TField::EditN).size(), pasted.size() + 1);
}

TEST_F(Form1Test, PlotShowsNothingUntilARunGetsPastTheFields) {
  ShowAndActivate();
  const QColor background = form.palette().color(QPalette::Window);
  const auto IsBackground = [&](const QImage& image) {
    for (int y = 0; y < image.height(); ++y) {
      for (int x = 0; x < image.width(); ++x) {
        if (image.pixelColor(x, y) != background) return false;
      }
    }
    return true;
  };
  EXPECT_TRUE(IsBackground(form.grab(form.Image1->geometry()).toImage()));

  form.Button1->click();  // every field empty: fails in reading EditA
  EXPECT_EQ(failed, 1);
  // A run that fails while reading the fields must not create a picture, or the plot area would
  // stop showing the window's background.
  EXPECT_FALSE(form.Image1->HasPicture());
  EXPECT_TRUE(IsBackground(form.grab(form.Image1->geometry()).toImage()));
  EXPECT_EQ(form.ResultLabel(TResultLabel::Label7)->text(), "Label7");
}

TEST_F(Form1Test, PlotShowsTheRasterUnscaledAndKeepsIt) {
  ShowAndActivate();
  RunWorkedExample();
  const TRaster& raster = form.Image1->Canvas().Raster();
  // This image uses the raster's own bytes without copying them, so it would follow any later
  // drawing. Nothing draws between here and the last comparison. The line length is passed because
  // QImage otherwise assumes lines padded to 4 bytes.
  const QImage expected(raster.Bytes(), raster.Width(), raster.Height(), raster.BytesPerLine(),
                        QImage::Format_RGB888);
  EXPECT_EQ(ImageOnScreen(), expected);
  EXPECT_EQ(ImageOnScreen().pixelColor(75, 75), QColor(128, 128, 128));  // the gray curve's end

  // The plot starts at (280, 8), so 120 of its 500 columns and 192 of its 300 rows remain inside
  // the window.
  form.resize(400, 200);  // hides part of the plot
  form.resize(1000, 600);
  QApplication::processEvents();
  EXPECT_EQ(ImageOnScreen(), expected);
}

TEST_F(Form1Test, RunWritesTheResultLabelsWhichFollowTheirText) {
  RunWorkedExample();
  // In the order of TResultLabel, in which Label23 with 1.89 comes before Label17 with 1.23.
  const std::array<const char*, kResultLabelCount> results =
      std::to_array({"16", "2", "1.89", "1.23", "1.92"});
  for (std::size_t i = 0; i < kResultLabelCount; ++i)
    EXPECT_EQ(form.ResultLabel(static_cast<TResultLabel>(i))->text(), results[i]);

  QLabel* label = form.ResultLabel(TResultLabel::Label17);
  form.SetCaption(TResultLabel::Label17, "<b>12</b>");  // shown as it is, never as markup
  EXPECT_EQ(label->pos(), QPoint(40, 272));
  // The width is that of all nine characters; rendered as markup, the label would be only as wide
  // as a bold 12.
  EXPECT_EQ(label->width(), label->fontMetrics().horizontalAdvance(QStringLiteral("<b>12</b>")));
}

// Label7 is created before Image1 and Label23 after it, so Qt stacks them on opposite sides of the
// plot. Both start at column 176, and 120 digits carry them well into the plot, which begins at
// 280.
TEST_F(Form1Test, Label23IsDrawnOverThePlotAndLabel7UnderIt) {
  ShowAndActivate();
  RunWorkedExample();
  const std::string long_text(120, '8');
  form.SetCaption(TResultLabel::Label7, long_text);
  form.SetCaption(TResultLabel::Label23, long_text);
  QApplication::processEvents();
  const QImage window = form.grab().toImage().convertToFormat(QImage::Format_RGB888);
  const auto PlotRowMatchesRaster = [&](const QLabel* label) {
    const TRaster& raster = form.Image1->Canvas().Raster();
    // The row through the middle of the label, where its digits have ink.
    const int y = label->y() + label->height() / 2;
    for (int x = 290; x < 700; ++x) {
      // From window to raster coordinates: the plot's corner is at (280, 8), so window column 290
      // is raster column 10.
      const TColor pixel = raster.Pixel(x - 280, y - 8);
      if (window.pixelColor(x, y) != QColor(pixel.R, pixel.G, pixel.B)) return false;
    }
    return true;
  };
  EXPECT_TRUE(PlotRowMatchesRaster(form.ResultLabel(TResultLabel::Label7)));
  EXPECT_FALSE(PlotRowMatchesRaster(form.ResultLabel(TResultLabel::Label23)));
}

// Counts the paint events a widget receives.
class TPaintCounter : public QObject {
 public:
  explicit TPaintCounter(QWidget* widget) { widget->installEventFilter(this); }
  int Count = 0;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) ++Count;
    // False passes the event on, so the widget still paints as usual while it is being counted.
    return false;
  }
};

TEST_F(Form1Test, ARunRepaintsThePlotOnceHoweverManyCallsItMakes) {
  ShowAndActivate();
  RunWorkedExample();
  // Delivers the paint events left from showing the window and from the first run, so the counter
  // starts with none pending.
  QApplication::processEvents();
  TPaintCounter counter(form.Image1);
  RunWorkedExample();
  TCanvas& canvas = form.Canvas();
  // Every end point lies inside the 500 x 300 plot, so none of these calls could go without a
  // repaint for being out of view; Qt merges their requests into one paint event.
  for (int i = 0; i < 20000; ++i) canvas.LineTo(i % 500, (i * 7) % 300);
  EXPECT_EQ(counter.Count, 0);  // nothing is painted while the handler runs
  QApplication::processEvents();
  EXPECT_EQ(counter.Count, 1);
  // A second round shows that painting does not itself ask for another repaint.
  QApplication::processEvents();
  EXPECT_EQ(counter.Count, 1);
}

}  // namespace
