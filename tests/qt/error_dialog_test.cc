#include "qt/error_dialog.h"

#include <QApplication>
#include <QDialog>
#include <QKeyEvent>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <functional>
#include <utility>

#include "qt/application.h"
#include "shell/error_text.h"
#include "tests/qt/shell_fixture.h"

namespace {

// Shows the real dialog and lets the test look at it and answer it while it is open.
class ErrorDialogTest : public ShellTest {
 protected:
  ErrorDialogTest() { application->Initialize(); }

  int ShowAndThen(const QString& text, const std::function<void(QDialog&)>& inspect_and_answer) {
    bool inspected = false;
    QTimer::singleShot(0, [&] {
      auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      if (dialog == nullptr) {
        ADD_FAILURE() << "no modal dialog";
        return;
      }
      inspected = true;
      inspect_and_answer(*dialog);
    });
    QWidget owner;
    owner.show();
    const int answer = ShowErrorDialog(&owner, text, QStringLiteral("talovir"));
    EXPECT_TRUE(inspected);
    return answer;
  }

  static QPushButton* Button(QDialog& dialog, const QString& text) {
    for (QPushButton* button : dialog.findChildren<QPushButton*>()) {
      if (button->text() == text) return button;
    }
    return nullptr;
  }
  // The active dialog's OK button, or its text, given the focus for keys to go to.
  static QWidget* FocusOkOrText(QDialog& dialog, bool on_text) {
    QWidget* target = Button(dialog, QStringLiteral("&OK"));
    if (on_text) target = dialog.findChild<QTextEdit*>();
    target->setFocus();
    return target;
  }
  // OK left of Cancel on the same row, as they are on the screen.
  static bool OkThenCancelOnOneRow(QDialog& dialog) {
    const QPushButton* ok = Button(dialog, QStringLiteral("&OK"));
    const QPushButton* cancel = Button(dialog, QStringLiteral("Cancel"));
    const QPoint ok_at = ok->mapToGlobal(QPoint(0, 0));
    const QPoint cancel_at = cancel->mapToGlobal(QPoint(0, 0));
    return ok_at.y() == cancel_at.y() && ok_at.x() + ok->width() <= cancel_at.x();
  }
  static QString ShownText(QDialog& dialog) {
    return dialog.findChild<QTextEdit*>()->toPlainText();
  }
};

TEST_F(ErrorDialogTest, ShowsTitleTextAndTheTwoButtonsOkBeingTheDefault) {
  const QString text =
      QString::fromStdString(ErrorDialogText("\"<b>1</b>%s\" is an invalid float", "\n"));
  const int answer = ShowAndThen(text, [&](QDialog& dialog) {
    EXPECT_TRUE(dialog.isModal());
    EXPECT_EQ(dialog.windowTitle(), "talovir");
    EXPECT_EQ(ShownText(dialog), text);  // as plain text: the markup is shown as typed
    QPushButton* ok = Button(dialog, QStringLiteral("&OK"));
    ASSERT_NE(ok, nullptr);
    ASSERT_NE(Button(dialog, QStringLiteral("Cancel")), nullptr);
    EXPECT_TRUE(ok->isDefault());
    EXPECT_EQ(dialog.findChildren<QPushButton*>().size(), 2);
    EXPECT_TRUE(OkThenCancelOnOneRow(dialog));
    ok->click();
  });
  EXPECT_EQ(answer, kAnswerOk);
}

// Enter answers OK and Escape Cancel, on OK as on the text.
TEST_F(ErrorDialogTest, EnterAnswersOkAndEscapeCancelWhereverTheFocusIs) {
  for (const bool on_text : {false, true}) {
    for (const auto& [key, expected] :
         {std::pair{Qt::Key_Return, kAnswerOk}, std::pair{Qt::Key_Enter, kAnswerOk},
          std::pair{Qt::Key_Escape, kAnswerCancel}}) {
      EXPECT_EQ(ShowAndThen(QStringLiteral("m"),
                            [&](QDialog& dialog) {
                              ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
                              QWidget* target = FocusOkOrText(dialog, on_text);
                              QTest::keyClick(target, key);
                              if (dialog.isVisible()) dialog.done(3);
                            }),
                expected)
          << key << (on_text ? " on the text" : " on OK");
    }
  }
}

// O answers OK as in a message box, alone or with Shift, wherever the focus is; other
// letters answer nothing. (Alt+O, the button's own accelerator, takes keys from the display:
// the test under a window manager presses it.)
TEST_F(ErrorDialogTest, OAnswersOkAloneOrWithShiftWhereverTheFocusIs) {
  struct TKey {
    const char* Name;
    Qt::KeyboardModifiers Modifiers;
  };
  const TKey keys[] = {{"o", Qt::NoModifier}, {"O", Qt::ShiftModifier}};
  for (const TKey& key : keys) {
    for (const bool on_text : {false, true}) {
      EXPECT_EQ(ShowAndThen(QStringLiteral("m"),
                            [&](QDialog& dialog) {
                              // Keys reach the active window only.
                              ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
                              QWidget* target = FocusOkOrText(dialog, on_text);
                              QTest::keyClick(target, Qt::Key_C);  // no answer
                              QTest::keyClick(target, Qt::Key_X);
                              EXPECT_TRUE(dialog.isVisible());
                              QTest::keyClick(target, Qt::Key_O, key.Modifiers);
                              if (dialog.isVisible()) dialog.reject();
                            }),
                kAnswerOk)
          << key.Name << (on_text ? " on the text" : " on OK");
    }
  }
}

TEST_F(ErrorDialogTest, CancelEscapeAndCloseAnswerCancel) {
  EXPECT_EQ(ShowAndThen(QStringLiteral("m"),
                        [](QDialog& dialog) { Button(dialog, QStringLiteral("Cancel"))->click(); }),
            kAnswerCancel);
  EXPECT_EQ(ShowAndThen(QStringLiteral("m"),
                        [](QDialog& dialog) { QTest::keyClick(&dialog, Qt::Key_Escape); }),
            kAnswerCancel);
  EXPECT_EQ(ShowAndThen(QStringLiteral("m"), [](QDialog& dialog) { dialog.close(); }),
            kAnswerCancel);
}

TEST_F(ErrorDialogTest, AVeryLongMessageScrollsAndTheButtonsStayOnTheScreen) {
  const QString pasted(100000, u'9');
  const QString text = QString::fromStdString(
      ErrorDialogText("\"" + pasted.toStdString() + "\" is an invalid float", "\n"));
  ShowAndThen(text, [&](QDialog& dialog) {
    const QRect screen = dialog.screen()->availableGeometry();
    EXPECT_LE(dialog.frameGeometry().height(), screen.height());
    for (QPushButton* button : dialog.findChildren<QPushButton*>()) {
      const QRect on_screen(button->mapToGlobal(QPoint(0, 0)), button->size());
      EXPECT_TRUE(screen.contains(on_screen)) << button->text().toStdString();
    }
    EXPECT_EQ(ShownText(dialog), text);  // all of it, to scroll through
    Button(dialog, QStringLiteral("&OK"))->click();
  });
}

TEST_F(ErrorDialogTest, AShortMessageNeedsNoScrolling) {
  ShowAndThen(QString::fromStdString(ErrorDialogText("Floating point overflow", "\n")),
              [](QDialog& dialog) {
                auto* view = dialog.findChild<QTextEdit*>();
                EXPECT_EQ(view->verticalScrollBar()->maximum(), 0);
                dialog.reject();
              });
}

}  // namespace
