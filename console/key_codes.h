// The key codes: what a key is to the game, whoever reads it from the machine. An
// ordinary key is one character, its code; an extended key (a cursor, editing or
// function key) is code 0 followed by the PC scan code of the key.
#pragma once

#include <string>

namespace tesselor {

inline constexpr char kBackspace = 8;
inline constexpr char kEnter = 13;
inline constexpr char kEscape = 27;

// Scan codes of the keys without a character code. kScanUnknown stands for every
// key the game has no code for.
inline constexpr int kScanUnknown = 0;
inline constexpr int kScanCtrlAt = 3;
inline constexpr int kScanShiftTab = 15;
inline constexpr int kScanF1 = 59;  // F1-F10 run on to 68
inline constexpr int kScanHome = 71;
inline constexpr int kScanUp = 72;
inline constexpr int kScanPageUp = 73;
inline constexpr int kScanLeft = 75;
inline constexpr int kScanRight = 77;
inline constexpr int kScanEnd = 79;
inline constexpr int kScanDown = 80;
inline constexpr int kScanPageDown = 81;
inline constexpr int kScanInsert = 82;
inline constexpr int kScanDelete = 83;
inline constexpr int kScanF11 = 133;
inline constexpr int kScanF12 = 134;

// The key text of an extended key.
inline std::string extendedKey(int scan) {
  return std::string{'\0', static_cast<char>(scan)};
}

}  // namespace tesselor
