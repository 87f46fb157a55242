#pragma once

// The program's exit codes: 0 when the main window is closed or the user answers Cancel in
// the error dialog, 217 when an exception escapes the start-up sequence (whatever the
// answer in the dialog that reports it: a program that failed to start never says it
// succeeded).
inline constexpr int kExitNormal = 0;
inline constexpr int kExitStartupFailed = 217;
