#pragma once

#include <windows.h>

#include <string>

// The modal error dialog: the error icon, the text in a read-only edit control (scrolling
// where it is long, the dialog never taller than most of the screen), and the buttons
// "&OK" (the default) and "Cancel", named so in every locale. O, with or without Alt, answers
// OK wherever the focus is. Returns IDOK for OK and IDCANCEL for Cancel, Escape or the close
// button.
int ShowErrorDialog(HWND owner, const std::wstring& text, const std::wstring& caption);

// The dialog's controls, for those who look at it while it is open.
inline constexpr int kErrorIconId = 100;
inline constexpr int kErrorTextId = 101;
