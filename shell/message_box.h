#pragma once

// The flags of the error report's message box and its answers. Not MB_OKCANCEL and IDOK:
// windows.h defines those as macros.
inline constexpr unsigned kMbOkCancel = 0x01;
inline constexpr unsigned kMbIconError = 0x10;
inline constexpr int kAnswerOk = 1;
inline constexpr int kAnswerCancel = 2;
