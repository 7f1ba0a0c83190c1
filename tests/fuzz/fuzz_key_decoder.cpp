// Fuzz target: any terminal byte stream through decodeKey, the way the key reader
// meets it: all at once, one byte at a time as a slow line delivers it, and in
// chunks of any size. Every byte ends up in a key or is dropped, each answer is a
// key text the game can hold, and the three deliveries give the same keys: how
// the bytes arrive never loses or invents a key. A fourth delivery times out
// wherever a chunk ends, as a pause in the middle of a sequence would.
//
// Input: byte 0 seeds the chunk sizes; the rest is the stream.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "hosts/terminal/key_decoder.h"
#include "tests/fuzz/fuzz_check.h"

namespace tesselor::host {
namespace {

using Status = KeyDecode::Status;

// The scan codes a key text may carry: the documented cursor and function keys,
// Ctrl-@ (3), and 0 for every other key.
bool isKnownScan(unsigned char scan) {
  switch (scan) {
    case 0:
    case 3:
    case 15:
    case 71:
    case 72:
    case 73:
    case 75:
    case 77:
    case 79:
    case 80:
    case 81:
    case 82:
    case 83:
    case 133:
    case 134:
      return true;
    default:
      return scan >= 59 && scan <= 68;  // F1-F10
  }
}

void checkAnswer(std::string_view bytes, bool timedOut, const KeyDecode& answer) {
  if (answer.status == Status::kPartial) {
    FUZZ_CHECK(!timedOut, "kPartial after a time-out, %zu bytes", bytes.size());
    return;
  }
  FUZZ_CHECK(answer.consumed >= 1 && answer.consumed <= bytes.size(), "consumed %zu of %zu",
             answer.consumed, bytes.size());
  if (answer.status == Status::kInvalid) {
    FUZZ_CHECK(answer.key.empty(), "an invalid answer carries a key");
    return;
  }
  const std::string& key = answer.key;
  FUZZ_CHECK(key.size() == 1 || key.size() == 2, "key text of %zu characters", key.size());
  if (key.size() == 2) {
    FUZZ_CHECK(key[0] == '\0', "two-character key not led by code 0");
    FUZZ_CHECK(isKnownScan(static_cast<unsigned char>(key[1])), "scan code %d",
               static_cast<unsigned char>(key[1]));
    return;
  }
  const auto code = static_cast<unsigned char>(key[0]);
  FUZZ_CHECK(code != 0 && code != '\n' && code != 0x7f && code < 0x80, "one-character key %d",
             code);
  const auto first = static_cast<unsigned char>(bytes[0]);
  if (answer.consumed == 1 && first >= 0x20 && first <= 0x7e) {
    FUZZ_CHECK(code == first, "byte %d decoded as key %d", first, code);
  }
}

struct Answer {
  Status status;
  std::string key;
  std::size_t consumed;
  bool operator==(const Answer&) const = default;
};

// The reader's side: bytes wait in a buffer until they make a key or are dropped.
class Reader {
 public:
  void receive(std::string_view bytes) { pending_ += bytes; }

  // Decodes all that is decidable now; with timedOut, all that is waiting.
  void drain(bool timedOut) {
    while (!pending_.empty()) {
      KeyDecode answer = decodeKey(pending_, false);
      checkAnswer(pending_, false, answer);
      if (answer.status == Status::kPartial) {
        if (!timedOut) return;
        answer = decodeKey(pending_, true);
        checkAnswer(pending_, true, answer);
      }
      answers_.push_back({answer.status, answer.key, answer.consumed});
      consumed_ += answer.consumed;
      pending_.erase(0, answer.consumed);
    }
  }

  const std::vector<Answer>& answers() const { return answers_; }
  std::size_t consumed() const { return consumed_; }

 private:
  std::string pending_;
  std::vector<Answer> answers_;
  std::size_t consumed_ = 0;
};

// Chunk sizes 1-17 from a small generator, so a sequence can split anywhere.
class Chunks {
 public:
  explicit Chunks(std::uint8_t seed) : state_(seed * 2654435761u + 1) {}
  std::size_t next() {
    state_ = state_ * 1103515245u + 12345u;
    return 1 + (state_ >> 16) % 17;
  }

 private:
  std::uint32_t state_;
};

Reader deliverWhole(std::string_view stream) {
  Reader reader;
  reader.receive(stream);
  reader.drain(true);
  return reader;
}

Reader deliverByBytes(std::string_view stream) {
  Reader reader;
  for (char byte : stream) {
    reader.receive(std::string_view(&byte, 1));
    reader.drain(false);
  }
  reader.drain(true);
  return reader;
}

Reader deliverInChunks(std::string_view stream, std::uint8_t seed, bool timeOutEachChunk) {
  Reader reader;
  Chunks chunks(seed);
  for (std::size_t at = 0; at < stream.size();) {
    const std::size_t size = std::min(chunks.next(), stream.size() - at);
    reader.receive(stream.substr(at, size));
    reader.drain(timeOutEachChunk);
    at += size;
  }
  reader.drain(true);
  return reader;
}

const char* statusName(Status status) {
  switch (status) {
    case Status::kComplete:
      return "complete";
    case Status::kPartial:
      return "partial";
    case Status::kInvalid:
      return "invalid";
  }
  return "?";
}

void checkSame(const Reader& whole, const Reader& other, const char* delivery) {
  const auto& a = whole.answers();
  const auto& b = other.answers();
  for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) {
    FUZZ_CHECK(a[i] == b[i], "answer %zu: whole stream %s/%zu bytes, %s %s/%zu bytes", i,
               statusName(a[i].status), a[i].consumed, delivery, statusName(b[i].status),
               b[i].consumed);
  }
  FUZZ_CHECK(a.size() == b.size(), "whole stream gives %zu answers, %s %zu", a.size(), delivery,
             b.size());
}

}  // namespace
}  // namespace tesselor::host

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tesselor::host;
  if (size < 1) return 0;
  const std::string_view stream(reinterpret_cast<const char*>(data) + 1, size - 1);
  const Reader whole = deliverWhole(stream);
  const Reader byBytes = deliverByBytes(stream);
  const Reader inChunks = deliverInChunks(stream, data[0], false);
  const Reader timedOut = deliverInChunks(stream, data[0], true);
  for (const Reader* reader : {&whole, &byBytes, &inChunks, &timedOut}) {
    FUZZ_CHECK(reader->consumed() == stream.size(), "%zu of %zu bytes accounted for",
               reader->consumed(), stream.size());
  }
  checkSame(whole, byBytes, "one byte at a time");
  checkSame(whole, inChunks, "in chunks");
  return 0;
}
