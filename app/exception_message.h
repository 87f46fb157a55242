#pragma once

#include <QString>
#include <exception>

// The message text of any exception: an Exception's Message, a standard exception's
// what(), and a fixed text for anything else.
QString ExceptionMessage(std::exception_ptr error);

// The error dialog's text: the message with a full stop where it lacks one (nothing for an
// empty message), an empty line, then the two lines that say what OK and Cancel do. The
// message is inserted as it is: it is never read as a format or as markup.
QString ErrorDialogText(const QString& message);
