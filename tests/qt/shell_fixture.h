#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "qt/application.h"
#include "shell/message_box.h"

// An application object as the program's entry makes it, with the error dialog replaced by
// one that records what it was asked to show and gives the answer the test chose.
class ShellTest : public ::testing::Test {
 protected:
  struct TShownDialog {
    std::string Text, Caption;
    unsigned Flags;
  };

  ShellTest() {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    application = std::make_unique<TApplication>(argc, argv);
    application->SetMessageBox(
        [this](const std::string& text, const std::string& caption, unsigned flags) {
          shown.push_back({text, caption, flags});
          if (OnDialog) OnDialog();
          return Answer;
        });
  }

  static inline int argc = 1;
  static inline char program_name[] = "talovir_app_tests";
  static inline char* argv[] = {program_name, nullptr};

  std::unique_ptr<TApplication> application;
  std::vector<TShownDialog> shown;
  int Answer = kAnswerOk;
  std::function<void()> OnDialog;  // runs while the dialog is open
};
