#pragma once

#include <QString>

// The application title of an executable: its file name without the directory (up to the
// last "/" or "\") and without the last full stop and what follows it.
QString TitleFromExecutablePath(const QString& path);
