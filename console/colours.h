// The 16 colours of the text screen by name, in the PC order, and the blink
// offset: a foreground of 16 or more blinks in the colour 16 below it.
#pragma once

namespace tesselor {

inline constexpr int kBlack = 0;
inline constexpr int kBlue = 1;
inline constexpr int kGreen = 2;
inline constexpr int kCyan = 3;
inline constexpr int kRed = 4;
inline constexpr int kMagenta = 5;
inline constexpr int kBrown = 6;
inline constexpr int kLightGrey = 7;
inline constexpr int kDarkGrey = 8;
inline constexpr int kLightBlue = 9;
inline constexpr int kLightGreen = 10;
inline constexpr int kLightCyan = 11;
inline constexpr int kLightRed = 12;
inline constexpr int kLightMagenta = 13;
inline constexpr int kYellow = 14;
inline constexpr int kWhite = 15;

inline constexpr int kColourCount = 16;
inline constexpr int kBackgroundCount = 8;  // a background shows only the first eight
inline constexpr int kBlink = 16;

}  // namespace tesselor
