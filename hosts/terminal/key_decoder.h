// The terminal's input bytes as the game's key texts. decodeKey looks at the
// front of a byte buffer and answers with one key, "wait for more", or bytes to
// drop. It keeps no state and knows no clock: the caller decides when a pending
// sequence has waited long enough and asks again with timedOut set.
//
// Key texts: printable ASCII and control codes as themselves (Ctrl-C is code 3,
// not a signal); Enter is code 13 for CR, LF or a CR LF pair; DEL and BS are
// Backspace (code 8); a lone ESC is Escape (code 27). Cursor and function keys
// are code 0 followed by the PC scan code of the key (arrows 72/80/75/77, Home 71,
// PgUp 73, End 79, PgDn 81, Ins 82, Del 83, F1-F10 59-68, F11 133, F12 134,
// Shift-Tab 15). Arrows with modifiers (ESC [1;5A and the like) are plain arrows,
// so a held Shift or Ctrl never swallows a move. Any other escape sequence,
// every UTF-8 character beyond ASCII, and Alt with a character (ESC followed at
// once by a printable character, as terminals send it) is code 0 followed by
// code 0: a key the game treats like every key it does not test for. ESC before
// anything else (a control code, another ESC) is Escape, and what follows is a
// key of its own.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace tesselor::host {

struct KeyDecode {
  enum class Status {
    kComplete,  // key holds a key text made of the first `consumed` bytes
    kPartial,   // the bytes so far begin a longer key: wait for more
    kInvalid,   // the first `consumed` bytes make no key and are dropped
  };
  Status status = Status::kPartial;
  std::string key;
  std::size_t consumed = 0;
  bool operator==(const KeyDecode&) const = default;
};

// Decodes the key at the front of bytes (which must not be empty). With timedOut
// the bytes are all there will be for now, so the answer is never kPartial: a
// pending ESC sequence gives Escape (one byte) and a cut UTF-8 character is
// dropped.
KeyDecode decodeKey(std::string_view bytes, bool timedOut = false);

}  // namespace tesselor::host
