/*
 * Runs the program's lifetime around one QApplication and turns escaped exceptions into a dialog.
 * The constructor publishes the global pointer, Initialize starts the toolkit and must precede any
 * window, and Run shows the main form and enters the event loop. Exceptions caught by Guard and
 * RunStartup meet in HandleException, where flags decide between a dialog, silence and an
 * immediate exit.
 */
#include "app/application.h"

#include <QApplication>
#include <QIcon>
#include <QWidget>
#include <cstdio>
#include <cstdlib>

#include "app/error_dialog.h"
#include "app/exception_message.h"
#include "app/locale_settings.h"
#include "app/title.h"
#include "numeric/format_settings.h"
#include "numeric/fp_environment.h"

TApplication* Application = nullptr;

namespace {
constexpr int kIconSizes[] = {256, 128, 64, 48, 32, 16};
constexpr int kStartupFailedExitCode = 217;
}  // namespace

TApplication::TApplication(int& argc, char** argv) : argc_(argc), argv_(argv) {
  Application = this;
  SetFloatingPointEnvironment();
  DefaultFormatSettings = ReadLocaleFormatSettings();
}

TApplication::~TApplication() {
  // Widgets must go before the QApplication they depend on.
  delete main_form_;  // the only window the application owns
  toolkit_.reset();
  if (Application == this) Application = nullptr;
}

// The icon images are compiled into this library; a static library registers them itself.
static void LoadIconResources() {
  // The macro must be expanded outside any namespace.
  Q_INIT_RESOURCE(icons);
}

void TApplication::Initialize() {
  terminated_ = false;
  // QApplication keeps this reference to argc, so the caller's variable must outlive it.
  toolkit_ = std::make_unique<QApplication>(argc_, argv_);
  initialized_ = true;
  LoadIconResources();
  QIcon icon;
  for (const int size : kIconSizes)
    icon.addFile(QStringLiteral(":/icons/talovir-%1.png").arg(size));
  QApplication::setWindowIcon(icon);
  QGuiApplication::setDesktopFileName(QStringLiteral("talovir"));
  QObject::connect(toolkit_.get(), &QGuiApplication::lastWindowClosed, [this] { Terminate(); });
}

void TApplication::AdoptForm(QWidget* form) {
  if (main_form_ == nullptr) main_form_ = form;
}

void TApplication::Run() {
  // quit() has no effect before exec(), so an earlier Terminate is caught here.
  if (main_form_ == nullptr || terminated_) return;
  main_form_->show();
  QApplication::exec();
}

void TApplication::Terminate() {
  terminated_ = true;
  QCoreApplication::quit();
}

void TApplication::Guard(const std::function<void()>& handler) {
  try {
    handler();
  } catch (...) {
    HandleException(std::current_exception());
  }
}

void TApplication::HandleException(std::exception_ptr error) {
  // A modal dialog keeps handling events, so a second handler can raise before the first report
  // ends.
  if (report_in_progress_) Halt(0);
  report_in_progress_ = true;
  ShowException(error);
  report_in_progress_ = false;
}

void TApplication::ShowException(std::exception_ptr error) {
  if (reports_closed_) return;
  const QString message = ExceptionMessage(error);
  // Before Initialize or after Terminate the error is dropped without a dialog.
  if (terminated_ || !initialized_) return;
  const int answer = MessageBox(ErrorDialogText(message), GetTitle(), MB_OKCANCEL | MB_ICONERROR);
  if (answer == IDOK) return;
  reports_closed_ = true;
  Halt(0);
}

QString TApplication::GetTitle() const {
  return TitleFromExecutablePath(QCoreApplication::applicationFilePath());
}

int TApplication::MessageBox(const QString& text, const QString& caption, unsigned flags) {
  if (message_box_) return message_box_(text, caption, flags);
  QWidget* owner = QApplication::activeWindow() ? QApplication::activeWindow() : main_form_;
  return ShowErrorDialog(owner, text, caption);
}

int TApplication::RunStartup(const std::function<void()>& startup) {
  try {
    startup();
    return 0;
  } catch (...) {
    if (startup_failing_ || report_in_progress_) Halt(0);
    startup_failing_ = true;
    HandleException(std::current_exception());
    // Reached after OK or when no dialog was shown; Cancel has already exited with 0.
    return kStartupFailedExitCode;
  }
}

void TApplication::Halt(int exit_code) {
  std::fflush(nullptr);
  // _Exit runs no destructors or atexit handlers and may leave streams unflushed, hence the
  // fflush.
  std::_Exit(exit_code);
}
