#pragma once

// The program's exit codes: 0 when the main window is closed or the user answers Cancel in
// the error dialog, 217 when an exception escapes the start-up sequence.
inline constexpr int kExitNormal = 0;
inline constexpr int kExitStartupFailed = 217;
