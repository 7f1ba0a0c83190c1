// The key decoder: byte strings in, key texts out, and a byte stream cut anywhere
// decodes to the same keys.
#include "hosts/terminal/key_decoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tesselor::host {
namespace {

using Status = KeyDecode::Status;
using namespace std::string_literals;

std::string scan(int code) {
  return std::string{'\0', static_cast<char>(code)};
}
const std::string kUp = scan(72), kDown = scan(80), kLeft = scan(75), kRight = scan(77);
const std::string kOther = scan(0);

struct Case {
  std::string bytes;
  std::string key;
};

// Each key is followed by "z" in the buffer, so the test also shows the decoder
// takes exactly the key's bytes and no more.
TEST(KeyDecoder, DecodesEachKeyAndConsumesExactlyItsBytes) {
  const std::vector<Case> cases = {
      {"\x1b[A", kUp},
      {"\x1b[B", kDown},
      {"\x1b[D", kLeft},
      {"\x1b[C", kRight},
      {"\x1bOA", kUp},
      {"\x1bOB", kDown},
      {"\x1bOD", kLeft},
      {"\x1bOC", kRight},
      {"\x1b[1;5A", kUp},
      {"\x1b[1;2D", kLeft},
      {"\x1bO5C", kRight},
      {"\r", "\r"},
      {"\n", "\r"},
      {"\r\n", "\r"},
      {"\x1bOM", "\r"},
      {"a", "a"},
      {"Q", "Q"},
      {"q", "q"},
      {">", ">"},
      {" ", " "},
      {"\x7f", "\b"},
      {"\b", "\b"},
      {"\t", "\t"},
      {"\x03", "\x03"},
      {"\x1a", "\x1a"},
      {"\0"s, scan(3)},
      {"\x1bOP", scan(59)},
      {"\x1bOS", scan(62)},
      {"\x1b[11~", scan(59)},
      {"\x1b[15~", scan(63)},
      {"\x1b[17~", scan(64)},
      {"\x1b[21~", scan(68)},
      {"\x1b[23~", scan(133)},
      {"\x1b[24~", scan(134)},
      {"\x1b[1;2P", scan(59)},
      {"\x1b[[A", scan(59)},
      {"\x1b[[E", scan(63)},
      {"\x1b[H", scan(71)},
      {"\x1b[F", scan(79)},
      {"\x1b[1~", scan(71)},
      {"\x1b[2~", scan(82)},
      {"\x1b[3~", scan(83)},
      {"\x1b[4~", scan(79)},
      {"\x1b[5~", scan(73)},
      {"\x1b[6~", scan(81)},
      {"\x1b[Z", scan(15)},
      {"\x1b[99~", kOther},
      {"\x1b[200~", kOther},
      {"\x1b[?1;2c", kOther},
      {"\x1bOp", "0"},
      {"\x1bOy", "9"},
      {"\x1bOk", "+"},
      {"\xc3\xa9", kOther},
      {"\xe2\x82\xac", kOther},
      {"\xf0\x9f\x98\x80", kOther},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.bytes));
    const KeyDecode d = decodeKey(c.bytes + "z");
    EXPECT_EQ(d.status, Status::kComplete);
    EXPECT_EQ(d.key, c.key);
    EXPECT_EQ(d.consumed, c.bytes.size());
  }
}

// Alt with a character comes as ESC and the character in one go: one key the
// game does not name, never Escape (which would save and quit) and a letter.
TEST(KeyDecoder, EscapeWithACharacterIsOneAltKey) {
  for (const std::string& bytes :
       {"\x1bq"s, "\x1bQ"s, "\x1bx"s, "\x1b "s, "\x1b~"s, "\x1b>"s, "\x1b\xc3\xa9"s}) {
    SCOPED_TRACE(::testing::PrintToString(bytes));
    EXPECT_EQ(decodeKey(bytes + "z"), (KeyDecode{Status::kComplete, kOther, bytes.size()}));
  }
}

// Before anything that is not a character, ESC is Escape and the rest follows as
// keys of their own, so an Escape typed just before Enter or another Escape is
// never lost.
TEST(KeyDecoder, EscapeBeforeANonCharacterIsEscapeAlone) {
  for (const std::string& bytes : {"\x1b\x1b"s, "\x1b\r"s, "\x1b\x7f"s, "\x1b\x03"s, "\x1b\x80"s,
                                   "\x1b\xc3"
                                   "A"s}) {
    SCOPED_TRACE(::testing::PrintToString(bytes));
    EXPECT_EQ(decodeKey(bytes), (KeyDecode{Status::kComplete, "\x1b", 1}));
  }
}

struct PendingCase {
  std::string bytes;
  KeyDecode atTimeout;  // what the same bytes give once no more come
};

TEST(KeyDecoder, WaitsOnACutSequenceAndSettlesItAtTheTimeout) {
  const std::vector<PendingCase> cases = {
      {"\x1b", {Status::kComplete, "\x1b", 1}},    {"\x1b[", {Status::kComplete, kOther, 2}},
      {"\x1bO", {Status::kComplete, kOther, 2}},   {"\x1b\xc3", {Status::kComplete, "\x1b", 1}},
      {"\x1b[1", {Status::kInvalid, "", 3}},       {"\x1b[1;5", {Status::kInvalid, "", 5}},
      {"\x1b[[", {Status::kInvalid, "", 3}},       {"\r", {Status::kComplete, "\r", 1}},
      {"\xc3", {Status::kInvalid, "", 1}},         {"\xe2\x82", {Status::kInvalid, "", 2}},
      {"\xf0\x9f\x98", {Status::kInvalid, "", 3}},
  };
  for (const PendingCase& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.bytes));
    EXPECT_EQ(decodeKey(c.bytes).status, Status::kPartial);
    EXPECT_EQ(decodeKey(c.bytes, true), c.atTimeout);
  }
}

TEST(KeyDecoder, DropsBytesThatMakeNoKeyUpToTheFirstGoodOne) {
  const std::vector<std::pair<std::string, std::size_t>> cases = {
      {"\x80", 1},              // stray continuation byte
      {"\xff", 1},              // never in UTF-8
      {"\xc0\x80", 1},          // overlong NUL
      {"\xe0\x80\x80", 1},      // overlong three-byte form
      {"\xed\xa0\x80", 1},      // surrogate
      {"\xf4\x90\x80\x80", 1},  // past U+10FFFF
      {"\xc3"
       "A",
       1},                // a character cut by a plain letter, which stays
      {"\x1b[1\x01", 3},  // a control code inside a sequence
      // Far too long to be a key: its first 16 bytes go, whatever follows, so the
      // answer never depends on how much of the run has arrived.
      {"\x1b[" + std::string(20, '1') + "A", 16},
      {"\x1b[" + std::string(14, '1'), 16},
  };
  for (const auto& [bytes, consumed] : cases) {
    SCOPED_TRACE(::testing::PrintToString(bytes));
    const KeyDecode d = decodeKey(bytes);
    EXPECT_EQ(d.status, Status::kInvalid);
    EXPECT_EQ(d.consumed, consumed);
  }
}

// Feeds the chunks one after another as a reader would, settling what is left
// at the end as a timeout does.
std::vector<std::string> decodeChunks(const std::vector<std::string>& chunks) {
  std::vector<std::string> keys;
  std::string buffer;
  auto drain = [&](bool timedOut) {
    while (!buffer.empty()) {
      const KeyDecode d = decodeKey(buffer, timedOut);
      if (d.status == Status::kPartial) return;
      EXPECT_GT(d.consumed, 0u);
      if (d.status == Status::kComplete) keys.push_back(d.key);
      buffer.erase(0, d.consumed);
    }
  };
  for (const std::string& chunk : chunks) {
    buffer += chunk;
    drain(false);
  }
  drain(true);
  EXPECT_TRUE(buffer.empty());
  return keys;
}

TEST(KeyDecoder, AStreamCutAnywhereGivesTheSameKeys) {
  const std::string stream =
      "a\x1b[A\r\nQ\x1bOB\xc3\xa9\x1b[15~\n\x1bq\x80z\x1b[1;5D\r\rs\x1b[[B>\x1b\r\x1b\xc3\xa9\r";
  const std::vector<std::string> expected = {
      "a",   kUp,  "\r", "Q", kDown,    kOther, scan(63), "\r", kOther, "z",
      kLeft, "\r", "\r", "s", scan(60), ">",    "\x1b",   "\r", kOther, "\r"};
  EXPECT_EQ(decodeChunks({stream}), expected);
  for (std::size_t cut = 1; cut < stream.size(); ++cut) {
    SCOPED_TRACE(cut);
    EXPECT_EQ(decodeChunks({stream.substr(0, cut), stream.substr(cut)}), expected);
  }
  std::vector<std::string> bytes;
  for (char b : stream) bytes.emplace_back(1, b);
  EXPECT_EQ(decodeChunks(bytes), expected);
}

}  // namespace
}  // namespace tesselor::host
