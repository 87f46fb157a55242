/*
 * Carries the program from start-up to its last message. The constructor publishes the object
 * through the global Application, Initialize loads the icons, AdoptForm hands them to the first
 * form, and Run then pumps messages until WM_QUIT or termination. Initialize has to come before
 * the first form is created, or that window is given no icons. Run and ProcessMessages fetch and
 * dispatch each message in a Guard call of its own.
 */
#include "win32/application.h"

#include <commctrl.h>

#include "numeric/fp_environment.h"
#include "numeric/text/format_settings.h"
#include "shell/message_box.h"
#include "shell/title.h"
#include "win32/error_dialog.h"
#include "win32/locale_settings.h"
#include "win32/utf16.h"

TApplication* Application = nullptr;

TApplication::TApplication() {
  Application = this;
  SetFloatingPointEnvironment();
  DefaultFormatSettings = ReadLocaleFormatSettings();
}

TApplication::~TApplication() {
  while (!forms_.empty()) forms_.pop_back();  // the most recently created first
  // The icons go after the forms, because the main window was given these same handles through
  // WM_SETICON.
  if (icon_ != nullptr) DestroyIcon(icon_);
  if (small_icon_ != nullptr) DestroyIcon(small_icon_);
  if (Application == this) Application = nullptr;
}

void TApplication::Initialize() {
  ClearTerminated();
  {
    // The system's libraries may set the x87 precision to their liking as they load.
    const TSavedFpEnvironment keep;
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_STANDARD_CLASSES};
    InitCommonControlsEx(&controls);
    const HINSTANCE instance = GetModuleHandleW(nullptr);
    // Loaded without LR_SHARED, so the handles are this object's to destroy. A load that fails
    // leaves null, which AdoptForm and the destructor skip.
    icon_ = static_cast<HICON>(LoadImageW(instance, L"MAINICON", IMAGE_ICON,
                                          GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON),
                                          LR_DEFAULTCOLOR));
    small_icon_ = static_cast<HICON>(LoadImageW(instance, L"MAINICON", IMAGE_ICON,
                                                GetSystemMetrics(SM_CXSMICON),
                                                GetSystemMetrics(SM_CYSMICON), LR_DEFAULTCOLOR));
  }
  MarkInitialized();
}

void TApplication::AdoptForm(std::unique_ptr<TCustomForm> form) {
  forms_.push_back(std::move(form));
  // Forms after the first are only stored: they get no icon here, and closing one does not call
  // Terminate.
  if (forms_.size() > 1) return;
  TCustomForm& main_form = *forms_.front();
  const HWND handle = main_form.Handle();
  // The title bar's and the task bar's icon.
  if (icon_ != nullptr) SendMessageW(handle, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon_));
  if (small_icon_ != nullptr) {
    SendMessageW(handle, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(small_icon_));
  }
  main_form.OnDestroy = [this] { Terminate(); };  // closing the main window ends the program
}

void TApplication::Run() {
  TCustomForm* main_form = MainForm();
  if (main_form == nullptr || Terminated()) return;
  main_form->Show();
  bool quit = false;
  while (!quit && !Terminated()) {
    Guard([&] {
      MSG message;
      const BOOL got = GetMessageW(&message, nullptr, 0, 0);
      // GetMessageW gives 0 for WM_QUIT and -1 on failure; neither leaves a message to dispatch.
      // The return leaves only the lambda, so quit is what stops the loop.
      if (got == 0 || got == -1) {
        quit = true;
        return;
      }
      Dispatch(message);
    });
  }
}

void TApplication::ProcessMessages() {
  bool empty = false;
  while (!empty) {
    Guard([&] {
      MSG message;
      if (!PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        empty = true;
        return;
      }
      if (message.message == WM_QUIT) {
        PostQuitMessage(static_cast<int>(message.wParam));  // for the loop that ends on it
        empty = true;
        return;
      }
      Dispatch(message);
    });
  }
}

void TApplication::Dispatch(MSG& message) {
  TCustomForm* main_form = MainForm();
  // A message that the form takes skips TranslateMessage as well, so a key press handled there
  // produces no WM_CHAR.
  if (main_form != nullptr && main_form->Handle() != nullptr &&
      main_form->PreTranslateMessage(message)) {
    return;
  }
  TranslateMessage(&message);
  DispatchMessageW(&message);
}

void TApplication::QuitLoop() {
  PostQuitMessage(0);
}

std::string TApplication::GetTitle() const {
  std::vector<wchar_t> path(MAX_PATH);
  for (;;) {
    const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    // A truncated path returns the full buffer size, so the buffer doubles, from 260 to 520 and so
    // on, until the length is smaller.
    if (length < path.size()) return TitleFromExecutablePath(Utf16ToUtf8({path.data(), length}));
    path.resize(path.size() * 2);
  }
}

int TApplication::ShowMessageBox(const std::string& text, const std::string& caption,
                                 unsigned /*flags: always OK and Cancel with the error icon*/) {
  HWND owner = GetActiveWindow();
  // GetActiveWindow sees only this thread's windows and is null while another program is in front;
  // the main window, if there is one, then owns the dialog.
  if (owner == nullptr && MainForm() != nullptr) owner = MainForm()->Handle();
  const int answer = ShowErrorDialog(owner, Utf8ToUtf16(text), Utf8ToUtf16(caption));
  return answer == IDOK ? kAnswerOk : kAnswerCancel;
}
