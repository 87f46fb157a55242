#pragma once

#include <exception>
#include <string>
#include <string_view>

// The message text of any exception: an Exception's Message, a standard exception's
// what(), and a fixed text for anything else.
std::string ExceptionMessage(std::exception_ptr error);

// The error dialog's text: the message with a full stop where it lacks one (nothing for an
// empty message), an empty line, then the two lines that say what OK and Cancel do. The
// message is inserted as it is: it is never read as a format or as markup. Each front end
// gives its own line break: "\n" for Qt and the page, "\r\n" for a Windows edit control.
std::string ErrorDialogText(std::string_view message, std::string_view line_break);
