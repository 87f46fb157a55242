#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "numeric/exceptions.h"
#include "numeric/text/format_settings.h"
#include "shell/event_guard.h"
#include "shell/message_box.h"
#include "win32/application.h"
#include "win32/custom_form.h"
#include "win32/form1.h"

// An application object as the program's entry makes it, with the error dialog replaced by
// one that records what it was asked to show and gives the answer the test chose.
class Win32ShellTest : public ::testing::Test {
 protected:
  struct TShownDialog {
    std::string Text, Caption;
    unsigned Flags;
  };

  Win32ShellTest() {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    application = std::make_unique<TApplication>();
    application->SetMessageBox(
        [this](const std::string& text, const std::string& caption, unsigned flags) {
          shown.push_back({text, caption, flags});
          if (OnDialog) OnDialog();
          return Answer;
        });
  }

  std::unique_ptr<TApplication> application;
  std::vector<TShownDialog> shown;
  int Answer = kAnswerOk;
  std::function<void()> OnDialog;  // runs while the dialog is open
};

// The program's own window, made as the entry makes it, and shown.
class Form1Test : public Win32ShellTest {
 protected:
  Form1Test() {
    application->Initialize();
    application->CreateForm(Form1);
    application->MainForm()->Show();
    application->ProcessMessages();
  }
  ~Form1Test() override {
    application.reset();
    Form1 = nullptr;
  }
};

// A main window whose construction fails, as the program's own would on a fault.
class TFailingForm : public TCustomForm {
 public:
  explicit TFailingForm(TEventGuard guard) : TCustomForm(std::move(guard)) {
    throw EConvertError("\"x\" is an invalid float");
  }
};

// The pixels of a part of a window's client area as they are on its surface, RGB rows top
// to bottom.
std::vector<std::uint8_t> GrabClient(HWND window, RECT part);

// The text of a window through WM_GETTEXT, UTF-8.
std::string TextOf(HWND window);

// The bounds of a child in its parent's client coordinates.
RECT BoundsInParent(HWND child);

// Sends a key to a window as the keyboard would (down, the character, up), through the
// application's message loop; with Shift held where asked.
void PressKey(HWND target, WPARAM key, bool shift = false);
