// Inputs the fuzz targets found faults with, kept so the faults stay fixed: terminal
// byte streams whose keys depended on how the bytes arrived.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hosts/terminal/key_decoder.h"

namespace tesselor::host {
namespace {

using Status = KeyDecode::Status;

// The keys a reader gets when the bytes come in chunks of `chunk` bytes (0: all
// at once); what is left at the end is settled as a time-out settles it.
std::vector<std::string> keysDelivered(const std::string& stream, std::size_t chunk) {
  std::vector<std::string> keys;
  std::string pending;
  auto drain = [&](bool timedOut) {
    while (!pending.empty()) {
      KeyDecode d = decodeKey(pending, false);
      if (d.status == Status::kPartial) {
        if (!timedOut) return;
        d = decodeKey(pending, true);
      }
      if (d.status == Status::kComplete) keys.push_back(d.key);
      pending.erase(0, d.consumed);
    }
  };
  const std::size_t step = chunk == 0 ? stream.size() : chunk;
  for (std::size_t at = 0; at < stream.size(); at += step) {
    pending += stream.substr(at, step);
    drain(false);
  }
  drain(true);
  return keys;
}

// An over-long escape sequence was dropped whole when it had all arrived, but cut at
// 16 bytes when it came a byte at a time, and its tail then became keys of its own.
TEST(KeyDecoderFuzzRegression, OverlongSequenceGivesTheSameKeysHoweverItArrives) {
  const std::vector<std::string> streams = {
      "\x1b[1;" + std::string(15, '-') + "\xff\xb4\xb4\xb4Q\xb4\xb4\xa9\xb4",
      "\x1b[" + std::string(20, '1') + "Aq",
      "\x1bO" + std::string(18, ';') + "Bq",
  };
  for (const std::string& stream : streams) {
    SCOPED_TRACE(::testing::PrintToString(stream));
    const std::vector<std::string> whole = keysDelivered(stream, 0);
    EXPECT_EQ(keysDelivered(stream, 1), whole);
    EXPECT_EQ(keysDelivered(stream, 7), whole);
  }
}

}  // namespace
}  // namespace tesselor::host
