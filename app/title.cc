/*
 * Cuts an executable's path down to a title.
 */
#include "app/title.h"

QString TitleFromExecutablePath(const QString& path) {
  const qsizetype separator = std::max(path.lastIndexOf(u'/'), path.lastIndexOf(u'\\'));
  // Without a separator, -1 + 1 keeps everything.
  const QString name = path.mid(separator + 1);
  const qsizetype dot = name.lastIndexOf(u'.');
  return dot < 0 ? name : name.left(dot);
}
