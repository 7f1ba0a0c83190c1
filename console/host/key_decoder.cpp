// Terminal input bytes -> key texts: control codes, CSI and SS3 sequences, UTF-8.
#include "console/host/key_decoder.h"

#include <charconv>

namespace tesselor::host {
namespace {

using Status = KeyDecode::Status;

constexpr char kEsc = 0x1b;
constexpr char kCr = 0x0d;
constexpr char kLf = 0x0a;
constexpr char kDel = 0x7f;
constexpr char kBackspace = 0x08;
// No terminal sends an escape sequence this long; a longer run is noise.
constexpr std::size_t kLongestSequence = 16;

// PC scan codes of the keys without a character code.
constexpr int kScanUnknown = 0;
constexpr int kScanCtrlAt = 3;
constexpr int kScanShiftTab = 15;
constexpr int kScanF1 = 59;  // F1-F10 run on to 68
constexpr int kScanHome = 71;
constexpr int kScanUp = 72;
constexpr int kScanPageUp = 73;
constexpr int kScanLeft = 75;
constexpr int kScanRight = 77;
constexpr int kScanEnd = 79;
constexpr int kScanDown = 80;
constexpr int kScanPageDown = 81;
constexpr int kScanInsert = 82;
constexpr int kScanDelete = 83;
constexpr int kScanF11 = 133;
constexpr int kScanF12 = 134;

KeyDecode complete(std::string key, std::size_t consumed) {
  return {Status::kComplete, std::move(key), consumed};
}
KeyDecode extended(int scan, std::size_t consumed) {
  return complete(std::string{'\0', static_cast<char>(scan)}, consumed);
}
KeyDecode partial() { return {Status::kPartial, {}, 0}; }
KeyDecode invalid(std::size_t consumed) { return {Status::kInvalid, {}, consumed}; }
KeyDecode escapeKey() { return complete(std::string{kEsc}, 1); }

unsigned char byteAt(std::string_view bytes, std::size_t i) {
  return static_cast<unsigned char>(bytes[i]);
}
bool isParameter(unsigned char b) { return b >= 0x30 && b <= 0x3f; }
bool isIntermediate(unsigned char b) { return b >= 0x20 && b <= 0x2f; }
bool isFinal(unsigned char b) { return b >= 0x40 && b <= 0x7e; }

// Keys common to both sequence forms: arrows (whatever the modifiers), Home, End, F1-F4.
int scanOfLetter(char final) {
  switch (final) {
    case 'A': return kScanUp;
    case 'B': return kScanDown;
    case 'C': return kScanRight;
    case 'D': return kScanLeft;
    case 'H': return kScanHome;
    case 'F': return kScanEnd;
    case 'P': return kScanF1;
    case 'Q': return kScanF1 + 1;
    case 'R': return kScanF1 + 2;
    case 'S': return kScanF1 + 3;
    case 'Z': return kScanShiftTab;
    default: return kScanUnknown;
  }
}

// ESC [ n ~ : the editing keys and F1-F12 by their VT number.
int scanOfTilde(std::string_view parameters) {
  int number = 0;
  std::from_chars(parameters.data(), parameters.data() + parameters.size(), number);
  switch (number) {
    case 1: case 7: return kScanHome;
    case 2: return kScanInsert;
    case 3: return kScanDelete;
    case 4: case 8: return kScanEnd;
    case 5: return kScanPageUp;
    case 6: return kScanPageDown;
    case 23: return kScanF11;
    case 24: return kScanF12;
    default: break;
  }
  if (number >= 11 && number <= 15) return kScanF1 + number - 11;
  if (number >= 17 && number <= 21) return kScanF1 + 5 + number - 17;
  return kScanUnknown;
}

// The Linux console's ESC [ [ A..E for F1-F5: one byte after the second bracket.
KeyDecode linuxFunctionKey(std::string_view bytes, bool timedOut) {
  if (bytes.size() < 4) return timedOut ? invalid(bytes.size()) : partial();
  const unsigned char key = byteAt(bytes, 3);
  if (!isFinal(key)) return invalid(3);
  if (key >= 'A' && key <= 'E') return extended(kScanF1 + key - 'A', 4);
  return extended(kScanUnknown, 4);
}

// ESC [ parameters intermediates final.
KeyDecode controlSequence(std::string_view bytes, bool timedOut) {
  std::size_t i = 2;
  while (i < bytes.size() && isParameter(byteAt(bytes, i))) ++i;
  const std::size_t parametersEnd = i;
  while (i < bytes.size() && isIntermediate(byteAt(bytes, i))) ++i;
  if (i == bytes.size()) {
    if (!timedOut && i < kLongestSequence) return partial();
    return i == 2 ? escapeKey() : invalid(i);
  }
  const unsigned char final = byteAt(bytes, i);
  if (!isFinal(final)) return invalid(i);
  const std::size_t length = i + 1;
  if (length > kLongestSequence) return invalid(length);
  const std::string_view parameters = bytes.substr(2, parametersEnd - 2);
  if (parametersEnd != i) return extended(kScanUnknown, length);  // intermediates: none we know
  if (final == '[' && parameters.empty()) return linuxFunctionKey(bytes, timedOut);
  if (final == '~') return extended(scanOfTilde(parameters), length);
  return extended(scanOfLetter(static_cast<char>(final)), length);
}

// ESC O final, the application-mode cursor and keypad keys (some terminals put
// modifier parameters between).
KeyDecode singleShift(std::string_view bytes, bool timedOut) {
  std::size_t i = 2;
  while (i < bytes.size() && isParameter(byteAt(bytes, i))) ++i;
  if (i == bytes.size()) {
    if (!timedOut && i < kLongestSequence) return partial();
    return i == 2 ? escapeKey() : invalid(i);
  }
  const unsigned char final = byteAt(bytes, i);
  if (!isFinal(final)) return invalid(i);
  if (i + 1 > kLongestSequence) return invalid(i + 1);
  if (final == 'M') return complete(std::string{kCr}, i + 1);  // keypad Enter
  if (final >= 'j' && final <= 'y') {
    return complete(std::string{static_cast<char>(final - 0x40)}, i + 1);  // keypad * + , - . / 0-9
  }
  return extended(scanOfLetter(static_cast<char>(final)), i + 1);
}

KeyDecode escapeSequence(std::string_view bytes, bool timedOut) {
  if (bytes.size() == 1) return timedOut ? escapeKey() : partial();
  switch (bytes[1]) {
    case '[': return controlSequence(bytes, timedOut);
    case 'O': return singleShift(bytes, timedOut);
    default: return escapeKey();  // Escape, then the next byte is a key of its own
  }
}

// Well-formed UTF-8 only (no overlong forms, surrogates or values past U+10FFFF).
KeyDecode utf8Character(std::string_view bytes, bool timedOut) {
  const unsigned char lead = byteAt(bytes, 0);
  std::size_t length = 0;
  unsigned char secondLow = 0x80;
  unsigned char secondHigh = 0xbf;
  if (lead >= 0xc2 && lead <= 0xdf) {
    length = 2;
  } else if (lead >= 0xe0 && lead <= 0xef) {
    length = 3;
    if (lead == 0xe0) secondLow = 0xa0;
    if (lead == 0xed) secondHigh = 0x9f;
  } else if (lead >= 0xf0 && lead <= 0xf4) {
    length = 4;
    if (lead == 0xf0) secondLow = 0x90;
    if (lead == 0xf4) secondHigh = 0x8f;
  } else {
    return invalid(1);
  }
  for (std::size_t i = 1; i < length; ++i) {
    if (i == bytes.size()) return timedOut ? invalid(i) : partial();
    const unsigned char low = i == 1 ? secondLow : 0x80;
    const unsigned char high = i == 1 ? secondHigh : 0xbf;
    const unsigned char b = byteAt(bytes, i);
    if (b < low || b > high) return invalid(i);
  }
  return extended(kScanUnknown, length);
}

KeyDecode carriageReturn(std::string_view bytes, bool timedOut) {
  if (bytes.size() == 1) return timedOut ? complete(std::string{kCr}, 1) : partial();
  return complete(std::string{kCr}, bytes[1] == kLf ? 2 : 1);
}

}  // namespace

KeyDecode decodeKey(std::string_view bytes, bool timedOut) {
  if (bytes.empty()) return partial();
  // Only the first bytes decide, so a key never depends on how many came after it.
  bytes = bytes.substr(0, kLongestSequence);
  const char first = bytes[0];
  if (first == kEsc) return escapeSequence(bytes, timedOut);
  if (first == kCr) return carriageReturn(bytes, timedOut);
  if (first == kLf) return complete(std::string{kCr}, 1);
  if (first == kDel || first == kBackspace) return complete(std::string{kBackspace}, 1);
  if (first == '\0') return extended(kScanCtrlAt, 1);
  if (byteAt(bytes, 0) >= 0x80) return utf8Character(bytes, timedOut);
  return complete(std::string{first}, 1);
}

}  // namespace tesselor::host
