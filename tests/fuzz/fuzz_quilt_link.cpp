// Fuzz target: any bytes as a shared quilt link. Nothing may crash the reader; a
// link it refuses gets a sentence fit for the screen, and a link it takes is the
// very text the game packs for that quilt and name, so no two links open the
// same quilt and no link says more than its quilt.
#include <cstdint>
#include <string>

#include "tests/fuzz/fuzz_check.h"
#include "tools/quilts/quilt_link.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tesselor;
  const std::string link(reinterpret_cast<const char*>(data), size);
  const LinkReading reading = readQuiltLink(link);
  if (!reading.shared) {
    FUZZ_CHECK(!reading.refusal.empty(), "a link refused without a sentence");
    for (const char c : reading.refusal)
      FUZZ_CHECK(static_cast<unsigned char>(c) >= 0x20 && c != 0x7f,
                 "a control character in a refusal");
    return 0;
  }
  FUZZ_CHECK(nameProblem(reading.shared->name).empty(), "a name taken that no link may hold");
  const std::string packed = packQuiltLink(*reading.shared);
  const auto start = link.find(kLinkFragmentStart);
  const std::string given =
      start != std::string::npos ? link.substr(start + kLinkFragmentStart.size()) : link.substr(2);
  FUZZ_CHECK(given == packed, "a link taken that the game would not have made");
  return 0;
}
