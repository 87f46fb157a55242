/*
 * Reads the system locale's number symbols and reduces each to one code point.
 */
#include "qt/locale_settings.h"

#include <QLocale>
#include <QString>

#include "numeric/fp_environment.h"

namespace {
char32_t FirstCharacter(const QString& symbol) {
  // Converted to whole code points, so a surrogate pair is not split.
  const QList<uint> code_points = symbol.toUcs4();
  return code_points.isEmpty() ? kNoSeparator : static_cast<char32_t>(code_points.front());
}
}  // namespace

TFormatSettings ReadLocaleFormatSettings() {
  // Declared first, so that its scope encloses every locale call.
  const TSavedFpEnvironment keep;
  const QLocale locale = QLocale::system();
  return {FirstCharacter(locale.decimalPoint()), FirstCharacter(locale.groupSeparator())};
}
