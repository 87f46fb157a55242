#pragma once

#include <string>
#include <string_view>

// The application title of an executable: its file name without the directory (up to the
// last "/" or "\") and without the last full stop and what follows it.
std::string TitleFromExecutablePath(std::string_view path);
