// Terminal input bytes -> key texts: control codes, CSI and SS3 sequences, UTF-8.
#include "hosts/terminal/key_decoder.h"

#include <charconv>

#include "console/key_codes.h"

namespace tesselor::host {
namespace {

using Status = KeyDecode::Status;

// Bytes from the terminal; the keys they make are in console/key_codes.h.
constexpr char kEsc = 0x1b;
constexpr char kCr = 0x0d;
constexpr char kLf = 0x0a;
constexpr char kDel = 0x7f;
// No terminal sends an escape sequence this long; a longer run is noise.
constexpr std::size_t kLongestSequence = 16;

KeyDecode complete(std::string key, std::size_t consumed) {
  return {Status::kComplete, std::move(key), consumed};
}
KeyDecode extended(int scan, std::size_t consumed) {
  return complete(extendedKey(scan), consumed);
}
KeyDecode partial() {
  return {Status::kPartial, {}, 0};
}
KeyDecode invalid(std::size_t consumed) {
  return {Status::kInvalid, {}, consumed};
}
KeyDecode escapeKey() {
  return complete(std::string{kEscape}, 1);
}
// Alt with a character key: the terminal sends Escape and the character together.
// One key the game does not name, never Escape followed by the character.
KeyDecode altKey(std::size_t consumed) {
  return extended(kScanUnknown, consumed);
}

unsigned char byteAt(std::string_view bytes, std::size_t i) {
  return static_cast<unsigned char>(bytes[i]);
}
bool isParameter(unsigned char b) {
  return b >= 0x30 && b <= 0x3f;
}
bool isIntermediate(unsigned char b) {
  return b >= 0x20 && b <= 0x2f;
}
bool isFinal(unsigned char b) {
  return b >= 0x40 && b <= 0x7e;
}

struct NamedKey {
  int name;  // the final letter, or the number before "~"
  int scan;
};

// Keys common to both sequence forms: arrows (whatever the modifiers), Home, End, F1-F4.
constexpr NamedKey kLetterKeys[] = {
    {'A', kScanUp},     {'B', kScanDown},   {'C', kScanRight},    {'D', kScanLeft},
    {'H', kScanHome},   {'F', kScanEnd},    {'P', kScanF1},       {'Q', kScanF1 + 1},
    {'R', kScanF1 + 2}, {'S', kScanF1 + 3}, {'Z', kScanShiftTab},
};

// ESC [ n ~ : the editing keys and F1-F12 by their VT number.
constexpr NamedKey kTildeKeys[] = {
    {1, kScanHome},     {2, kScanInsert},  {3, kScanDelete},  {4, kScanEnd},     {5, kScanPageUp},
    {6, kScanPageDown}, {7, kScanHome},    {8, kScanEnd},     {11, kScanF1},     {12, kScanF1 + 1},
    {13, kScanF1 + 2},  {14, kScanF1 + 3}, {15, kScanF1 + 4}, {17, kScanF1 + 5}, {18, kScanF1 + 6},
    {19, kScanF1 + 7},  {20, kScanF1 + 8}, {21, kScanF1 + 9}, {23, kScanF11},    {24, kScanF12},
};

template <std::size_t N>
int scanOf(const NamedKey (&keys)[N], int name) {
  for (const NamedKey& key : keys) {
    if (key.name == name) return key.scan;
  }
  return kScanUnknown;
}

int scanOfTilde(std::string_view parameters) {
  int number = 0;
  std::from_chars(parameters.data(), parameters.data() + parameters.size(), number);
  return scanOf(kTildeKeys, number);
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
    return i == 2 ? altKey(2) : invalid(i);
  }
  const unsigned char final = byteAt(bytes, i);
  if (!isFinal(final)) return invalid(i);
  const std::size_t length = i + 1;
  if (length > kLongestSequence) return invalid(length);
  const std::string_view parameters = bytes.substr(2, parametersEnd - 2);
  if (parametersEnd != i) return extended(kScanUnknown, length);  // intermediates: none we know
  if (final == '[' && parameters.empty()) return linuxFunctionKey(bytes, timedOut);
  if (final == '~') return extended(scanOfTilde(parameters), length);
  return extended(scanOf(kLetterKeys, final), length);
}

// ESC O final, the application-mode cursor and keypad keys (some terminals put
// modifier parameters between).
KeyDecode singleShift(std::string_view bytes, bool timedOut) {
  std::size_t i = 2;
  while (i < bytes.size() && isParameter(byteAt(bytes, i))) ++i;
  if (i == bytes.size()) {
    if (!timedOut && i < kLongestSequence) return partial();
    return i == 2 ? altKey(2) : invalid(i);
  }
  const unsigned char final = byteAt(bytes, i);
  if (!isFinal(final)) return invalid(i);
  if (i + 1 > kLongestSequence) return invalid(i + 1);
  if (final == 'M') return complete(std::string{kEnter}, i + 1);  // keypad Enter
  if (final >= 'j' && final <= 'y') {
    return complete(std::string{static_cast<char>(final - 0x40)}, i + 1);  // keypad * + , - . / 0-9
  }
  return extended(scanOf(kLetterKeys, final), i + 1);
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

// ESC then a character; anything else after ESC (a control code, another ESC,
// bytes that make no character) is a key of its own, and the ESC is Escape.
KeyDecode altCharacter(std::string_view bytes, bool timedOut) {
  const unsigned char next = byteAt(bytes, 1);
  if (next >= ' ' && next < kDel) return altKey(2);
  if (next < 0x80) return escapeKey();
  const KeyDecode character = utf8Character(bytes.substr(1), timedOut);
  if (character.status == Status::kPartial) return partial();
  if (character.status == Status::kInvalid) return escapeKey();
  return altKey(1 + character.consumed);
}

KeyDecode escapeSequence(std::string_view bytes, bool timedOut) {
  if (bytes.size() == 1) return timedOut ? escapeKey() : partial();
  switch (bytes[1]) {
    case '[':
      return controlSequence(bytes, timedOut);
    case 'O':
      return singleShift(bytes, timedOut);
    default:
      return altCharacter(bytes, timedOut);
  }
}

KeyDecode carriageReturn(std::string_view bytes, bool timedOut) {
  if (bytes.size() == 1) return timedOut ? complete(std::string{kEnter}, 1) : partial();
  return complete(std::string{kEnter}, bytes[1] == kLf ? 2 : 1);
}

}  // namespace

KeyDecode decodeKey(std::string_view bytes, bool timedOut) {
  if (bytes.empty()) return partial();
  // Only the first bytes decide, so the answer never depends on how much of an
  // over-long run has arrived: whole or a byte at a time, the same bytes go.
  bytes = bytes.substr(0, kLongestSequence);
  const char first = bytes[0];
  if (first == kEsc) return escapeSequence(bytes, timedOut);
  if (first == kCr) return carriageReturn(bytes, timedOut);
  if (first == kLf) return complete(std::string{kEnter}, 1);
  if (first == kDel || first == kBackspace) return complete(std::string{kBackspace}, 1);
  if (first == '\0') return extended(kScanCtrlAt, 1);
  if (byteAt(bytes, 0) >= 0x80) return utf8Character(bytes, timedOut);
  return complete(std::string{first}, 1);
}

}  // namespace tesselor::host
