// The game's own arguments and the records table they can ask for.
#include "game/game_arguments.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/records_table.h"

namespace tesselor {
namespace {

// The words come in by value so that the char pointers have writable storage that lives until
// parsing returns. No program name leads the list.
std::optional<GameArguments> parse(std::vector<std::string> words) {
  std::vector<char*> arguments;
  for (std::string& word : words) arguments.push_back(word.data());
  return parseGameArguments(arguments);
}

TEST(GameArguments, TheLastOfEachPairCountsAndAnythingElseIsNotOurs) {
  // Hints start on and marks off, so a setting that no word mentions must come through unchanged,
  // as with the empty list.
  const AidOptions kept{true, false};
  struct Case {
    std::vector<std::string> words;
    AidOptions chosen;
    bool records;
  };
  const std::vector<Case> cases{
      {{}, kept, false},
      {{"--no-hints"}, {false, false}, false},
      {{"--marks", "--hints", "--no-marks"}, {true, false}, false},
      {{"--no-hints", "--hints", "--marks", "--records"}, {true, true}, true},
  };
  for (const Case& c : cases) {
    const auto parsed = parse(c.words);
    ASSERT_TRUE(parsed);
    EXPECT_EQ(withArguments(kept, *parsed), c.chosen);
    EXPECT_EQ(parsed->records, c.records);
  }
  // One unknown word rejects the whole list, even after a valid --hints, and an empty word counts
  // as unknown.
  for (const std::vector<std::string>& wrong :
       std::vector<std::vector<std::string>>{{"--help"}, {"--hints", "--bogus"}, {"hints"}, {""}})
    EXPECT_FALSE(parse(wrong));
}

TEST(RecordsTable, ListsFinishedQuiltsAndTheSeries) {
  EXPECT_EQ(recordsTable(Records{}), "TESSELOR records\nNo quilt finished yet.\n");
  Records records;
  // Fewest moves and shortest time are kept apart: the second finish wins on moves (120) but the
  // first on time (75 seconds, 1:15). The series adds both: 75 + 3725 = 3800 seconds, 1:03:20.
  records.addFinish(2, {150, 75, 3});
  records.addFinish(2, {120, 3725, 0});
  EXPECT_EQ(recordsTable(records),
            "TESSELOR records\n"
            "Quilt  Finished  Best moves  Best time  Last moves  Last time  Last hints\n"
            "    2         2         120       1:15         120    1:02:05           0\n"
            "Series: 2 quilts finished, 270 moves, 1:03:20\n");
}

// A time wider than its column (the records stop at 9999999) pushes the rest on,
// whole; one finish is "1 quilt".
TEST(RecordsTable, KeepsWideFieldsWhole) {
  Records records;
  // 9999999 seconds are 2777 hours and 2799 seconds, hence 2777:46:39.
  records.addFinish(50, {9999999, 9999999, 12});
  EXPECT_EQ(recordsTable(records),
            "TESSELOR records\n"
            "Quilt  Finished  Best moves  Best time  Last moves  Last time  Last hints\n"
            "   50         1     9999999  2777:46:39     9999999  2777:46:39          12\n"
            "Series: 1 quilt finished, 9999999 moves, 2777:46:39\n");
  EXPECT_EQ(clockTime(0), "0:00");
  // Hours don't roll over into days, and zero minutes still take two digits once hours are shown.
  EXPECT_EQ(clockTime(3600 * 1234 + 5), "1234:00:05");
}

}  // namespace
}  // namespace tesselor
