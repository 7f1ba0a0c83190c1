// The frame encoder against libvterm: whatever frames follow one another, the
// terminal shows each exactly, on every kind of terminal entry; and the bytes
// are the few the change needs: nothing for an unchanged frame, no colours a
// cell does not need, no erasing once the first frame is up.
#include "hosts/terminal/frame_encoder.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "tests/harness/model_screen.h"
#include "tests/harness/pc_colours.h"
#include "tests/harness/virtual_terminal.h"

namespace tesselor::host {
namespace {

constexpr int kRows = 5;
constexpr int kColumns = 12;

ControlStrings stringsFor(const char* term) {
  auto strings = ControlStrings::load(term);
  if (!strings) throw std::runtime_error(std::string("no terminfo entry for ") + term);
  return *strings;
}

using Frame = std::vector<ShownCell>;

Frame blankFrame(int background) {
  return Frame(kRows * kColumns, shownBlank(background));
}

ShownCell& at(Frame& frame, int row, int column) {
  return frame[static_cast<std::size_t>(row * kColumns + column)];
}

void encodeFrame(FrameEncoder& encoder, const Frame& frame, std::string& out) {
  for (int row = 0; row < kRows; ++row)
    for (int column = 0; column < kColumns; ++column)
      encoder.want(row, column, frame[static_cast<std::size_t>(row * kColumns + column)]);
  encoder.encode(out);
}

// What the encoder's output made of the terminal, cell by cell; a block shows
// as `block` (the UTF-8 glyph, or the line-drawing set's character).
void expectShows(const e2e::VirtualTerminal& terminal, const Frame& frame, const std::string& why,
                 char32_t block = kFullBlock) {
  for (int row = 0; row < kRows; ++row) {
    for (int column = 0; column < kColumns; ++column) {
      const ShownCell& want = frame[static_cast<std::size_t>(row * kColumns + column)];
      const e2e::TerminalCell got = terminal.cell(row, column);
      const std::string where = why + " at " + std::to_string(row) + "," + std::to_string(column);
      ASSERT_EQ(got.character, want.glyph == kFullBlock ? block : want.glyph) << where;
      ASSERT_EQ(got.background, e2e::pcColourOfIndex(want.background)) << where;
      if (want.blank()) {
        // Some terminals brighten or blink the background of a bold or
        // blinking blank, so a blank never has either.
        ASSERT_FALSE(got.bold) << where;
        ASSERT_FALSE(got.blink) << where;
      } else {
        ASSERT_EQ(got.foreground, e2e::pcForeground(want.foreground, want.bold)) << where;
        ASSERT_EQ(got.bold, want.bold) << where;
        ASSERT_EQ(got.blink, want.blink) << where;
      }
    }
  }
}

// Cells of the kinds the game draws: blanks on a colour, text in bold or not,
// blinking blocks; in the colours of the terminal's depth and its own default.
class RandomCells {
 public:
  RandomCells(int colours, unsigned seed) : colours_(colours), random_(seed) {}

  ShownCell next() {
    const int background = colour();
    switch (pick(4)) {
      case 0:
      case 1:
        return shownBlank(background);
      case 2:
        return shownGlyph(U"AZq<>?"[pick(6)], colour(), background, colours_ == 8 && pick(2),
                          false);
      default:
        return shownGlyph(e2e::kFullBlock, colour(), background, false, pick(2));
    }
  }

 private:
  int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(random_); }
  int colour() {
    static constexpr int k256[] = {16, 19, 34, 124, 231, 248};
    if (pick(8) == 0) return kTerminalDefault;
    return colours_ >= 256 ? k256[pick(6)] : pick(8);
  }

  int colours_;
  std::mt19937 random_;
};

bool erases(const std::string& bytes) {
  for (std::size_t i = 0; i + 1 < bytes.size(); ++i) {
    if (bytes[i] != '\x1b' || bytes[i + 1] != '[') continue;
    std::size_t end = i + 2;
    while (end < bytes.size() && (bytes[end] < 0x40 || bytes[end] > 0x7e)) ++end;
    if (end < bytes.size() && std::string("JKX@P").find(bytes[end]) != std::string::npos)
      return true;
  }
  return false;
}

class FrameEncoderTerminals : public testing::TestWithParam<const char*> {};

TEST_P(FrameEncoderTerminals, EveryFrameShowsExactlyAndOnlyTheFirstClears) {
  const ControlStrings strings = stringsFor(GetParam());
  FrameEncoder encoder(strings, true);
  encoder.restart(kRows, kColumns);
  e2e::VirtualTerminal terminal(kRows, kColumns);
  RandomCells cells(strings.colours(), 14);
  std::mt19937 changes(7);
  Frame frame = blankFrame(16 % strings.colours());
  for (int step = 0; step < 300; ++step) {
    // Mostly a few cells change, as in a move; now and then most of them.
    const int changed = step % 25 == 0 ? kRows * kColumns : 1 + static_cast<int>(changes() % 8);
    for (int i = 0; i < changed; ++i) frame[changes() % frame.size()] = cells.next();
    std::string bytes;
    encodeFrame(encoder, frame, bytes);
    terminal.feed(bytes);
    expectShows(terminal, frame, std::string(GetParam()) + " frame " + std::to_string(step));
    if (step > 0) {
      EXPECT_FALSE(erases(bytes)) << "frame " << step;
    }
  }
}

TEST_P(FrameEncoderTerminals, StartsAfreshAfterARestart) {
  const ControlStrings strings = stringsFor(GetParam());
  FrameEncoder encoder(strings, true);
  encoder.restart(kRows, kColumns);
  e2e::VirtualTerminal terminal(kRows, kColumns);
  Frame frame = blankFrame(kTerminalDefault);
  at(frame, 2, 3) = shownGlyph(U'X', 2, 4, false, false);
  std::string bytes;
  encodeFrame(encoder, frame, bytes);
  terminal.feed(bytes);
  // The shell had the terminal meanwhile and left something behind.
  terminal.feed("\x1b[1;1Hshell was here\x1b[41m");
  encoder.restart(kRows, kColumns);
  bytes.clear();
  encodeFrame(encoder, frame, bytes);
  terminal.feed(bytes);
  expectShows(terminal, frame, GetParam());
}

INSTANTIATE_TEST_SUITE_P(Entries, FrameEncoderTerminals,
                         testing::Values("xterm-256color", "tmux-256color", "screen-256color",
                                         "xterm", "linux", "screen"),
                         [](const auto& info) {
                           std::string name = info.param;
                           std::erase(name, '-');
                           return name;
                         });

// Where the locale is not UTF-8 the encoder sends 7-bit bytes only, and the
// block comes from the line-drawing set: xterm's has no solid block, so its
// checker board stands in, and every other cell shows as it does in UTF-8.
TEST(FrameEncoder, WithoutUtf8BlocksComeFromTheLineDrawingSetInSevenBitBytes) {
  for (const char* term : {"xterm", "xterm-256color"}) {
    SCOPED_TRACE(term);
    const ControlStrings strings = stringsFor(term);
    FrameEncoder encoder(strings, false);
    encoder.restart(kRows, kColumns);
    e2e::VirtualTerminal terminal(kRows, kColumns);
    RandomCells cells(strings.colours(), 3);
    Frame frame = blankFrame(0);
    for (int step = 0; step < 60; ++step) {
      for (int i = 0; i < 6; ++i) frame[(step * 7 + i * 11) % frame.size()] = cells.next();
      std::string bytes;
      encodeFrame(encoder, frame, bytes);
      for (const char byte : bytes) ASSERT_LT(static_cast<unsigned char>(byte), 128) << step;
      terminal.feed(bytes);
      expectShows(terminal, frame, "frame " + std::to_string(step), e2e::kCheckerBoard);
    }
  }
}

using Cells = std::vector<std::pair<std::pair<int, int>, ShownCell>>;

// The bytes of one change, xterm-256color, after a first frame of black blanks
// and the cells `before`.
struct Change {
  const char* name;
  Cells before;
  Cells cells;
  std::string expected;
};

void PrintTo(const Change& change, std::ostream* out) {
  *out << change.name;
}

class FrameEncoderBytes : public testing::TestWithParam<Change> {};

TEST_P(FrameEncoderBytes, SendOnlyWhatTheChangeNeeds) {
  const ControlStrings strings = stringsFor("xterm-256color");
  FrameEncoder encoder(strings, true);
  encoder.restart(kRows, kColumns);
  Frame frame = blankFrame(16);
  std::string first;
  encodeFrame(encoder, frame, first);
  for (const auto& [place, cell] : GetParam().before) at(frame, place.first, place.second) = cell;
  encodeFrame(encoder, frame, first);
  for (const auto& [place, cell] : GetParam().cells) at(frame, place.first, place.second) = cell;
  std::string bytes;
  encodeFrame(encoder, frame, bytes);
  EXPECT_EQ(bytes, GetParam().expected);
  bytes.clear();
  encodeFrame(encoder, frame, bytes);
  EXPECT_EQ(bytes, "") << "an unchanged frame sends nothing";
}

// The first frame ends with the cursor waiting to wrap after the last cell, so
// the first change always starts with an absolute move.
INSTANTIATE_TEST_SUITE_P(
    Changes, FrameEncoderBytes,
    testing::Values(Change{"BlankNeedsOnlyItsBackground",
                           {},
                           {{{1, 2}, shownBlank(124)}},
                           "\x1b[48;5;124m\x1b[2;3H "},
                    Change{"NextColumnNeedsNoMotion",
                           {},
                           {{{1, 2}, shownBlank(124)}, {{1, 3}, shownBlank(124)}},
                           "\x1b[48;5;124m\x1b[2;3H  "},
                    Change{"CellBelowIsALineFeedAndBackspace",
                           {},
                           {{{1, 2}, shownBlank(124)}, {{2, 2}, shownBlank(124)}},
                           "\x1b[48;5;124m\x1b[2;3H \n\b "},
                    Change{"UnchangedCellsBetweenAreWrittenAgainWhenThatIsShorter",
                           {{{1, 3}, shownBlank(124)}, {{1, 4}, shownBlank(124)}},
                           {{{1, 2}, shownBlank(124)}, {{1, 5}, shownBlank(124)}},
                           "\b\b\b    "},
                    Change{"TextSetsItsForegroundOnlyOnce",
                           {},
                           {{{0, 0}, shownGlyph(U'A', 248, 16, false, false)},
                            {{0, 1}, shownGlyph(U'B', 248, 16, false, false)}},
                           "\x1b[38;5;248m\x1b[1;1HAB"},
                    Change{"ColoursCarryOverFromCellToCellAndFrameToFrame",
                           {{{0, 0}, shownBlank(19)}},
                           {{{3, 7}, shownBlank(19)}, {{4, 0}, shownBlank(19)}},
                           "\x1b[4;8H \n\r "}),
    [](const auto& info) { return std::string(info.param.name); });

// A frame is drawn by the cells it touched: one changed and changed back
// before the frame goes out sends nothing, one changed twice is drawn once, as
// it ends, and neither is left over for the frame after.
TEST(FrameEncoder, ACellWantedSeveralTimesInAFrameIsDrawnOnceAsItEnds) {
  const ControlStrings strings = stringsFor("xterm-256color");
  FrameEncoder encoder(strings, true);
  encoder.restart(kRows, kColumns);
  std::string bytes;
  encodeFrame(encoder, blankFrame(16), bytes);
  bytes.clear();
  encoder.want(1, 2, shownBlank(124));
  encoder.want(1, 2, shownBlank(16));
  encoder.encode(bytes);
  EXPECT_EQ(bytes, "");
  encoder.want(1, 2, shownBlank(19));
  encoder.want(1, 2, shownBlank(124));
  encoder.encode(bytes);
  EXPECT_EQ(bytes, "\x1b[48;5;124m\x1b[2;3H ");
  bytes.clear();
  encoder.encode(bytes);
  EXPECT_EQ(bytes, "");
}

TEST(FrameEncoder, TheBottomRightCellIsLeftAloneWhereWritingItWouldScroll) {
  const ControlStrings strings = stringsFor("ansi");
  ASSERT_TRUE(strings.wrapsAtOnce());
  FrameEncoder encoder(strings, true);
  encoder.restart(kRows, kColumns);
  Frame frame = blankFrame(0);
  std::string bytes;
  encodeFrame(encoder, frame, bytes);
  bytes.clear();
  at(frame, kRows - 1, kColumns - 1) = shownBlank(4);
  encodeFrame(encoder, frame, bytes);
  EXPECT_EQ(bytes, "");
}

}  // namespace
}  // namespace tesselor::host
