/*
 * Makes a title from a path, cutting the directory first so that a full stop in it cannot end the
 * title.
 */
#include "shell/title.h"

std::string TitleFromExecutablePath(std::string_view path) {
  const std::size_t separator = path.find_last_of("/\\");
  const std::string_view name =
      separator == std::string_view::npos ? path : path.substr(separator + 1);
  // Without a full stop rfind gives npos, and the whole name stays.
  return std::string(name.substr(0, name.rfind('.')));
}
