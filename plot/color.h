/*
 * Holds a colour as three 8-bit channels and names the common ones.
 */
#pragma once

#include <cstdint>

// 24-bit RGB.
struct TColor {
  std::uint8_t R = 0, G = 0, B = 0;
  friend bool operator==(const TColor&, const TColor&) = default;
};

inline constexpr TColor clBlack{0, 0, 0};
inline constexpr TColor clWhite{255, 255, 255};
inline constexpr TColor clGray{128, 128, 128};
inline constexpr TColor clRed{255, 0, 0};
inline constexpr TColor clBlue{0, 0, 255};
// Half-strength green, not {0, 255, 0}.
inline constexpr TColor clGreen{0, 128, 0};
inline constexpr TColor clYellow{255, 255, 0};
