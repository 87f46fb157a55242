#pragma once

#include <cstddef>

// The error dialog's measures, the same in every front end. The text is laid out this many
// pixels wide and grows up to this share of the screen's height, so that the buttons stay in
// reach however long a pasted field text is; longer text scrolls.
inline constexpr int kErrorTextWidth = 420;
inline constexpr double kErrorTextMostOfScreenHeight = 0.6;
// Beyond this many characters the text is not wrapped at word boundaries: looking for them
// in one long word would keep the dialog from opening for seconds (minutes in a Windows edit
// control).
inline constexpr std::size_t kErrorTextLong = 4096;
