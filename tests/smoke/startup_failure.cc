// The program's start-up with a main window whose construction fails, so that the real error
// dialog reports a start-up failure. Once the dialog is open it prints where its buttons are
// in it ("OkButton left top width height", then CancelButton) and which one is the default,
// for the test that answers it from the display and checks the exit code.
#include <QApplication>
#include <QDialog>
#include <QPushButton>
#include <QTimer>
#include <QWidget>
#include <cstdio>

#include "numeric/exceptions.h"
#include "qt/application.h"
#include "shell/event_guard.h"

namespace {

class TFailingForm : public QWidget {
 public:
  explicit TFailingForm(const TEventGuard&) { throw EConvertError("\"x\" is an invalid float"); }
};

// Polls for the dialog from inside its modal loop and describes it once it is shown.
void DescribeTheDialogOnceOpen() {
  auto* poll = new QTimer(QCoreApplication::instance());
  QObject::connect(poll, &QTimer::timeout, [poll] {
    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (dialog == nullptr || !dialog->isVisible()) return;
    poll->stop();
    for (const char* name : {"OkButton", "CancelButton"}) {
      const auto* button = dialog->findChild<QPushButton*>(QString::fromLatin1(name));
      if (button == nullptr) continue;
      const QPoint at = button->mapTo(dialog, QPoint(0, 0));
      std::printf("%s %d %d %d %d%s\n", name, at.x(), at.y(), button->width(), button->height(),
                  button->isDefault() ? " default" : "");
    }
    std::fflush(stdout);
  });
  poll->start(10);
}

}  // namespace

int main(int argc, char** argv) {
  TApplication application(argc, argv);
  TFailingForm* form = nullptr;
  return application.RunStartup([&] {
    Application->Initialize();
    DescribeTheDialogOnceOpen();
    Application->CreateForm(form);
    Application->Run();
  });
}
