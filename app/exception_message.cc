/*
 * Turns a caught exception into text by rethrowing it, and builds the dialog wording around such
 * text.
 */
#include "app/exception_message.h"

#include "numeric/exceptions.h"

QString ExceptionMessage(std::exception_ptr error) {
  try {
    // error must not be null; the first matching catch picks the text.
    std::rethrow_exception(error);
  } catch (const Exception& e) {
    return QString::fromStdString(e.Message);
  } catch (const std::exception& e) {
    return QString::fromLocal8Bit(e.what());
  } catch (...) {
    return QStringLiteral("Unknown exception");
  }
}

QString ErrorDialogText(const QString& message) {
  QString text = message;
  // "Overflow" becomes "Overflow."
  if (!text.isEmpty() && !text.endsWith(u'.')) text += u'.';
  return text +
         QStringLiteral(
             "\n\nPress OK to ignore and risk data corruption.\nPress Cancel to kill the program.");
}
