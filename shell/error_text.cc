/*
 * Turns an exception into its message, and a message into the error dialog's text.
 */
#include "shell/error_text.h"

#include "numeric/exceptions.h"

std::string ExceptionMessage(std::exception_ptr error) {
  try {
    // The pointer must hold an exception: rethrowing a null one is undefined.
    std::rethrow_exception(error);
  } catch (const Exception& e) {
    return e.Message;
  } catch (const std::exception& e) {
    return e.what();
  } catch (...) {
    return "Unknown exception";
  }
}

std::string ErrorDialogText(std::string_view message, std::string_view line_break) {
  std::string text(message);
  if (!text.empty() && text.back() != '.') text += '.';
  // The empty first entry makes the blank line: its break ends the message, the next entry's break
  // ends the empty line.
  for (const std::string_view line :
       {std::string_view{}, std::string_view{"Press OK to ignore and risk data corruption."},
        std::string_view{"Press Cancel to kill the program."}}) {
    text += line_break;
    text += line;
  }
  return text;
}
