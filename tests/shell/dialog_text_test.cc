/*
 * Pins down the texts of the error dialog and the window title: how a message is joined to the two
 * answers, which message an exception gives, and which part of the executable's path becomes the
 * title. Each test compares a function's result with a literal, and the tables print the failing
 * input.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "numeric/exceptions.h"
#include "shell/error_text.h"
#include "shell/title.h"

namespace {

// Begins with two breaks: one ends the message's line, the other makes the empty line.
const std::string kTextTail =
    "\n\nPress OK to ignore and risk data corruption.\nPress Cancel to kill the program.";

struct TDialogTextCase {
  std::string Message;
  std::string Text;
};

// A full stop is added unless the message is empty or already ends with one, so "?" becomes "?."
// while "..." stays as it is. Percent signs and markup from a typed text must come through
// unchanged.
TEST(ErrorDialogText, MessageThenEmptyLineThenTheTwoAnswers) {
  const TDialogTextCase cases[] = {
      {"Floating point overflow", "Floating point overflow." + kTextTail},
      {"Ends with a full stop.", "Ends with a full stop." + kTextTail},
      {"", kTextTail},  // no full stop before the empty line
      {"\"100%s%d%n\" is an invalid float", "\"100%s%d%n\" is an invalid float." + kTextTail},
      {"\"<b>x</b><img src=a.png>\" is an invalid float",
       "\"<b>x</b><img src=a.png>\" is an invalid float." + kTextTail},
      {"Canvas does not allow drawing", "Canvas does not allow drawing." + kTextTail},
      {"\"Жертва\" is an invalid integer", "\"Жертва\" is an invalid integer." + kTextTail},
      {"...", "..." + kTextTail},
      {"?", "?." + kTextTail},
  };
  for (const TDialogTextCase& c : cases) {
    EXPECT_EQ(ErrorDialogText(c.Message, "\n"), c.Text) << c.Message;
  }
}

// The given break must appear in all three places: twice before the answers and once between them.
TEST(ErrorDialogText, TakesTheToolkitsLineBreak) {
  EXPECT_EQ(ErrorDialogText("Floating point overflow", "\r\n"),
            "Floating point overflow.\r\n\r\nPress OK to ignore and risk data corruption.\r\n"
            "Press Cancel to kill the program.");
}

TEST(ExceptionMessage, IsTheMessageOfWhatWasRaised) {
  EXPECT_EQ(ExceptionMessage(std::make_exception_ptr(EOverflow())), "Floating point overflow");
  EXPECT_EQ(ExceptionMessage(std::make_exception_ptr(EConvertError("\"ы\" is an invalid float"))),
            "\"ы\" is an invalid float");
  EXPECT_EQ(ExceptionMessage(std::make_exception_ptr(std::runtime_error("out of reach"))),
            "out of reach");
  // An int carries no message, so a fixed text takes its place.
  EXPECT_EQ(ExceptionMessage(std::make_exception_ptr(42)), "Unknown exception");
}

struct TTitleCase {
  const char* Path;
  const char* Title;
};

// Slash and backslash both end the directory part; then the name is cut at its last full stop.
// "my.calc.v2.exe" thus keeps "my.calc.v2", and ".hidden", whose only stop comes first, gives an
// empty title.
TEST(TitleFromExecutablePath, IsTheFileNameWithoutItsLastExtension) {
  const TTitleCase cases[] = {
      {"/usr/bin/talovir", "talovir"},
      {"/opt/talovir/talovir.exe", "talovir"},
      {"/home/u/my.calc.v2.exe", "my.calc.v2"},
      {"C:\\Program Files\\talovir\\Talovir.Release.exe", "Talovir.Release"},
      {"/home/u.name/bin/talovir", "talovir"},  // a full stop in a directory is not an extension
      {"talovir", "talovir"},
      {"/tmp/.hidden", ""},
      {"/tmp/trailing.", "trailing"},
      {"/tmp/Таловир.exe", "Таловир"},
  };
  for (const TTitleCase& c : cases) {
    EXPECT_EQ(TitleFromExecutablePath(c.Path), c.Title) << c.Path;
  }
}

}  // namespace
