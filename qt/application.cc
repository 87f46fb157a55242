#include "qt/application.h"

#include <QApplication>
#include <QIcon>
#include <QWidget>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "numeric/fp_environment.h"
#include "numeric/text/format_settings.h"
#include "qt/error_dialog.h"
#include "qt/locale_settings.h"
#include "shell/exit_codes.h"
#include "shell/title.h"

TApplication* Application = nullptr;

namespace {
constexpr int kIconSizes[] = {256, 128, 64, 48, 32, 16};

// The toolkit's messages while it starts are held back: where it finds no display it
// would explain that at length and then abort the process. Held ones are passed on once
// it is up.
struct THeldMessage {
  QtMsgType Type;
  const char* File;
  int Line;
  const char* Function;
  const char* Category;
  QString Text;
};
std::vector<THeldMessage> held_messages;
QtMessageHandler passed_on = nullptr;
std::string program_title;

void HoldStartupMessage(QtMsgType type, const QMessageLogContext& context, const QString& text) {
  if (type == QtFatalMsg) {
    std::fprintf(stderr, "%s: no display could be opened\n", program_title.c_str());
    std::fflush(nullptr);
    std::_Exit(kExitStartupFailed);
  }
  held_messages.push_back(
      {type, context.file, context.line, context.function, context.category, text});
}

void PassOnHeldMessages() {
  for (const THeldMessage& m : held_messages) {
    passed_on(m.Type, QMessageLogContext(m.File, m.Line, m.Function, m.Category), m.Text);
  }
  held_messages.clear();
}
}  // namespace

TApplication::TApplication(int& argc, char** argv) : argc_(argc), argv_(argv) {
  Application = this;
  SetFloatingPointEnvironment();
  DefaultFormatSettings = ReadLocaleFormatSettings();
}

TApplication::~TApplication() {
  delete main_form_;  // the only window the application owns
  toolkit_.reset();
  if (Application == this) Application = nullptr;
}

// The icon images are compiled into this library; a static library registers them itself.
static void LoadIconResources() {
  Q_INIT_RESOURCE(icons);
}

void TApplication::StartToolkit() {
  program_title = TitleFromExecutablePath(argc_ > 0 ? argv_[0] : "talovir");
  passed_on = qInstallMessageHandler(HoldStartupMessage);
  toolkit_ = std::make_unique<QApplication>(argc_, argv_);
  qInstallMessageHandler(passed_on);
  PassOnHeldMessages();
}

void TApplication::Initialize() {
  ClearTerminated();
  StartToolkit();
  MarkInitialized();
  LoadIconResources();
  QIcon icon;
  for (const int size : kIconSizes)
    icon.addFile(QStringLiteral(":/icons/talovir-%1.png").arg(size));
  QApplication::setWindowIcon(icon);
  QGuiApplication::setDesktopFileName(QStringLiteral("talovir"));
  // Window titles are the program's own: with no display name of the application the
  // toolkit fills an empty title (an executable named ".hidden") with the program's name.
  QGuiApplication::setApplicationDisplayName(QStringLiteral(""));
  QObject::connect(toolkit_.get(), &QGuiApplication::lastWindowClosed, [this] { Terminate(); });
}

void TApplication::AdoptForm(QWidget* form) {
  if (main_form_ == nullptr) main_form_ = form;
}

void TApplication::Run() {
  if (main_form_ == nullptr || Terminated()) return;
  main_form_->show();
  QApplication::exec();
}

void TApplication::QuitLoop() {
  QCoreApplication::quit();
}

std::string TApplication::GetTitle() const {
  return TitleFromExecutablePath(QCoreApplication::applicationFilePath().toStdString());
}

int TApplication::ShowMessageBox(const std::string& text, const std::string& caption,
                                 unsigned /*flags*/) {
  QWidget* owner = QApplication::activeWindow() ? QApplication::activeWindow() : main_form_;
  return ShowErrorDialog(owner, QString::fromStdString(text), QString::fromStdString(caption));
}
