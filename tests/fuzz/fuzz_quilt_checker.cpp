// Fuzz target: any bytes as a quilt data file through the quilt checker. Nothing
// may crash it, and a file it finds no problem with must play: the game's own
// reader (FileChannels under QuiltDataFile) reads 50 quilts of 145 whole numbers
// from it, points 0-999 and colours 0-15, and skipping played quilts by lines
// lands on the same quilt that reading straight on reaches.
#include <array>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "console/failure.h"
#include "console/file_channels.h"
#include "files/quilt_data_file.h"
#include "rules/game_state.h"
#include "tests/fuzz/fuzz_check.h"
#include "tests/support/memory_file_host.h"
#include "tools/quilts/data_file_check.h"
#include "tools/quilts/data_file_layout.h"

namespace tesselor {
namespace {

struct Quilt {
  float points = 0;
  ColourGrid colours;
  bool operator==(const Quilt&) const = default;
};

bool isWholeIn(float value, float low, float high) {
  return std::nearbyint(value) == value && value >= low && value <= high;
}

// One quilt as the game reads it: the points, then 144 colours through readTarget.
Quilt readQuilt(QuiltDataFile& data) {
  Quilt quilt;
  quilt.points = data.readPoints();
  data.readTarget(quilt.colours, [](int, int, int) {});
  return quilt;
}

// Straight through the number reader, checking every number as it stands in the
// file: the game would round a fraction away, so a good file must not hold one.
std::vector<Quilt> readStraightOn(FileChannels& channels) {
  channels.openForInput(kQuiltDataName, kQuiltSource);
  std::vector<Quilt> quilts(kQuiltCount);
  for (int number = 1; number <= kQuiltCount; ++number) {
    Quilt& quilt = quilts[static_cast<std::size_t>(number - 1)];
    quilt.points = channels.readNumber(kQuiltSource);
    FUZZ_CHECK(isWholeIn(quilt.points, 0, kMaxPoints), "quilt %d: points %g", number, quilt.points);
    for (int row = 1; row <= kGridSize; ++row) {
      for (int column = 1; column <= kGridSize; ++column) {
        const float colour = channels.readNumber(kQuiltSource);
        FUZZ_CHECK(isWholeIn(colour, 0, kColourCount - 1), "quilt %d (%d,%d): colour %g", number,
                   row, column, colour);
        quilt.colours.at(row, column) = static_cast<int>(colour);
      }
    }
  }
  channels.closeChannel(kQuiltSource);
  return quilts;
}

// What resuming after quilt `played` does: pass over its lines, read the next one.
void checkSkip(FileChannels& channels, const std::vector<Quilt>& quilts, int played) {
  QuiltDataFile data(channels);
  data.open();
  data.skipPlayedQuilts(played);
  if (played < kQuiltCount) {
    const Quilt next = readQuilt(data);
    FUZZ_CHECK(next == quilts[static_cast<std::size_t>(played)],
               "after skipping %d lines the next quilt is not quilt %d", played, played + 1);
  }
  channels.closeChannel(kQuiltSource);
}

void checkGoodFilePlays(const std::string& content, std::uint32_t seed) {
  MemoryFileHost host;
  host.files[std::string(kQuiltDataName)] = content;
  FileChannels channels(host);
  try {
    const std::vector<Quilt> quilts = readStraightOn(channels);
    checkSkip(channels, quilts, kQuiltCount);
    checkSkip(channels, quilts, kQuiltCount - 1);
    checkSkip(channels, quilts, static_cast<int>(seed % kQuiltCount));
  } catch (const RuntimeFailure& failure) {
    FUZZ_CHECK(false, "a good file failed in the game's reader: code %d", failure.code());
  }
}

}  // namespace
}  // namespace tesselor

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tesselor;
  const std::string content(reinterpret_cast<const char*>(data), size);
  const std::vector<DataFileFinding> findings = checkDataFile(content);
  int lastLine = 0;
  for (const DataFileFinding& finding : findings) {
    const std::string text = describeFinding(finding);
    FUZZ_CHECK(!text.empty(), "a finding with no text");
    for (const char c : text)
      FUZZ_CHECK(static_cast<unsigned char>(c) >= 0x20 && c != 0x7f,
                 "a control character 0x%02x in a finding", static_cast<unsigned char>(c));
    if (finding.line > 0) {
      FUZZ_CHECK(finding.line >= lastLine, "line %d reported after line %d", finding.line,
                 lastLine);
      lastLine = finding.line;
    }
  }
  if (!hasProblems(findings)) {
    std::uint32_t seed = 0;
    for (std::size_t i = 0; i < size; i += 97) seed = seed * 31 + data[i];
    checkGoodFilePlays(content, seed);
  }
  return 0;
}
