// The saved game from outside: a save that cannot be written fails as a full disk
// does, whatever the limit; what a player's quilt file gives resumes; the player's
// files, links and refused saves are never lost; drafts of killed games are swept;
// a save is made durable (the folder synced after the rename); and a huge file
// under a game name holds nothing up.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "tests/e2e/game_fixture.h"
#include "tests/harness/play_screen.h"
#include "tests/support/temp_dir.h"

namespace tesselor::e2e {
namespace {

namespace fs = std::filesystem;

constexpr std::uintmax_t kSparseSize = 10'000'000'000;  // 10 GB that take no disk

using SaveTest = GameTest;

std::set<std::string> namesIn(const fs::path& folder) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename());
  return names;
}

SessionOptions withSave(const std::string& save) {
  SessionOptions options = gameOptions();
  options.files.emplace_back(kProgressName, save);
  return options;
}

// A quilt line as a player might write it: points, then the 144 colours.
std::string quiltLine(int points, const ColourGrid& colours) {
  std::string line = std::to_string(points);
  for (int row = 1; row <= kGridSize; ++row)
    for (int column = 1; column <= kGridSize; ++column)
      line += " " + std::to_string(colours.at(row, column));
  return line + "\r\n";
}

TEST_F(SaveTest, PastTheFileSizeLimitTheSaveFailsAsOnAFullDisk) {
  const fs::path prlimit = "/usr/bin/prlimit";
  if (!fs::exists(prlimit)) GTEST_SKIP() << "no prlimit";
  const std::string old = progressFileText(oneMoveFromDone(4, 30, 77, quilt(4).target));
  SessionOptions options = withSave(old);
  options.arguments = {"--fsize=512", "--", gameProgram().string()};
  options.program = prlimit;
  TerminalSession& game = startPlaying(options);
  game.type("q");
  ASSERT_TRUE(game.waitFor([&] { return showsText(game, 18, 8, kExitPrompt); })) << game.dump();
  EXPECT_TRUE(showsText(game, 5, 8, "Game NOT saved: Disk full")) << game.dump();
  game.type(" ");
  const auto status = game.waitForExit();
  ASSERT_TRUE(status) << game.dump();
  EXPECT_EQ(*status, (ExitStatus{true, 1, 0})) << describe(*status);
  EXPECT_FALSE(game.terminal().altScreen()) << "terminal not restored";
  EXPECT_TRUE(game.terminal().cursorVisible());
  EXPECT_EQ(game.directory().read(kProgressName), old);
  EXPECT_EQ(namesIn(game.directory().path()),
            (std::set<std::string>{kQuiltDataName, kProgressName}))
      << "no draft left";
}

// Colours 16-31 play as blinking blocks and points may be anything: the game saves
// such a quilt, and its next start takes that save back and writes it again.
TEST_F(SaveTest, AQuiltOfBlinkingColoursAndNegativePointsResumes) {
  std::string data;
  ColourGrid blinking = quilt(1).target;
  for (int row = 1; row <= kGridSize; ++row)
    for (int column = 1; column <= kGridSize; column += 2) blinking.at(row, column) += 16;
  data += quiltLine(-40, blinking);
  for (int number = 2; number <= 50; ++number)
    data += quiltLine(quilt(number).points, quilt(number).target);
  SessionOptions options;
  options.program = gameProgram();
  options.files.emplace_back(kQuiltDataName, data);

  TerminalSession& game = startPlaying(options);
  ASSERT_TRUE(quitAndLeave(game)) << game.dump();
  const auto save = game.directory().read(kProgressName);
  ASSERT_TRUE(save);
  ASSERT_TRUE(save->starts_with(" 1 -40  0 \r\n")) << *save;

  SessionOptions again = options;
  again.files.emplace_back(kProgressName, *save);
  TerminalSession& resumed = startPlaying(again);
  ASSERT_TRUE(quitAndLeave(resumed)) << resumed.dump();
  EXPECT_EQ(resumed.directory().read(kProgressName), save) << "the save was not taken back";
  EXPECT_FALSE(resumed.directory().exists(kRefusedName));
}

TEST_F(SaveTest, ThePlayersFilesAndLinksUnderAnyNameStayAsTheyWere) {
  TerminalSession& game = startPlaying();
  const fs::path folder = game.directory().path();
  game.directory().write("TESLR.NEW", "the player's own\r\n");
  game.home().write("precious", "precious\r\n");
  fs::create_symlink(game.home().path() / "precious", folder / "teslr.new");
  ASSERT_TRUE(quitAndLeave(game)) << game.dump();
  EXPECT_TRUE(parseProgressFile(game.directory().read(kProgressName).value_or("")));
  EXPECT_EQ(game.directory().read("TESLR.NEW"), "the player's own\r\n");
  EXPECT_TRUE(fs::is_symlink(folder / "teslr.new"));
  EXPECT_EQ(game.home().read("precious"), "precious\r\n");
  EXPECT_EQ(namesIn(folder),
            (std::set<std::string>{kQuiltDataName, kProgressName, "TESLR.NEW", "teslr.new"}));
}

// A player who keeps the save elsewhere links TESLR.PPT to it; the game plays from
// it and saves into it, and the link stays. Quilt 8's bottom-left patches differ,
// so the move right cannot finish the quilt.
TEST_F(SaveTest, ALinkedSaveIsReadAndSavedThroughTheLink) {
  const ProgressRecord record = oneMoveFromDone(8, 25, 130, quilt(8).target);
  TerminalSession& game = start();
  const fs::path saves = game.home().path() / "saves";
  fs::create_directory(saves);
  game.home().write("saves/mine.ppt", progressFileText(record));
  fs::create_symlink(saves / "mine.ppt", game.directory().path() / kProgressName);
  ASSERT_TRUE(e2e::startPlaying(game)) << game.dump();
  EXPECT_TRUE(showsText(game, 1, 9, " 8 ")) << game.dump();
  game.press(ArrowKey::Right);
  ASSERT_TRUE(game.waitFor([&] {
    const auto play = readPlayScreen(game.model());
    return play && play->openCol == 3;
  })) << game.dump();
  ASSERT_TRUE(quitAndLeave(game)) << game.dump();

  EXPECT_TRUE(fs::is_symlink(game.directory().path() / kProgressName));
  const auto saved = parseProgressFile(game.home().read("saves/mine.ppt").value_or(""));
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->quiltNumber, 8);
  EXPECT_EQ(saved->openRow, 11);
  EXPECT_EQ(saved->openCol, 3);
  EXPECT_EQ(namesIn(saves), std::set<std::string>{"mine.ppt"});
}

struct RefusedSave {
  const char* name;
  std::function<void(const TempDir&)> make;
};

// A save the game cannot take starts a new series, quickly and without a word, and
// is kept aside as TESLR.BAD by the first save, which would otherwise replace it.
TEST_F(SaveTest, SavesTheGameCannotTakeStartANewSeriesAndAreKeptAside) {
  ProgressRecord cut = oneMoveFromDone(4, 30, 77, quilt(4).target);
  cut.target.at(10, 2) = 12;  // the spare's last colour has two digits
  cut.spare[3] = 12;
  const std::string whole = progressFileText(cut);
  std::string lineFeeds = progressFileText(oneMoveFromDone(4, 30, 77, quilt(4).target));
  for (std::size_t at; (at = lineFeeds.find("\r\n")) != std::string::npos;) lineFeeds.erase(at, 1);
  const RefusedSave cases[] = {
      {"line feeds only, as an editor may leave it",
       [&](const TempDir& d) { d.write(kProgressName, lineFeeds); }},
      {"cut short inside its last number, a spare colour 12 read as 1",
       [&](const TempDir& d) { d.write(kProgressName, whole.substr(0, whole.size() - 4)); }},
      {"a sparse file of 10 GB",
       [](const TempDir& d) {
         d.write(kProgressName, "");
         fs::resize_file(d.path() / kProgressName, kSparseSize);
       }},
  };
  for (const RefusedSave& c : cases) {
    SCOPED_TRACE(c.name);
    TerminalSession& game = start();
    c.make(game.directory());
    const auto size = fs::file_size(game.directory().path() / kProgressName);
    const auto before = size < kSparseSize ? game.directory().read(kProgressName) : std::nullopt;
    ASSERT_TRUE(e2e::startPlaying(game)) << game.dump();
    EXPECT_TRUE(showsText(game, 1, 9, " 1 ")) << game.dump();
    EXPECT_EQ(game.model().text(1, 37, 4), "    ");
    ASSERT_TRUE(quitAndLeave(game)) << game.dump();
    EXPECT_EQ(fs::file_size(game.directory().path() / kRefusedName), size);
    if (before) {
      EXPECT_EQ(game.directory().read(kRefusedName), before);
    }
    const auto saved = parseProgressFile(game.directory().read(kProgressName).value_or(""));
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->quiltNumber, 1);
  }
}

// Nothing in a writable folder keeps a quilt from being saved: a TESLR.PPT whose
// links go round in a loop is set aside like any save the game cannot take, and so
// is one that finds every low TESLR.BAD number taken.
TEST_F(SaveTest, ALoopOfLinksOrEveryLowRefusedNameTakenStillLetsTheGameSave) {
  const struct {
    const char* name;
    std::function<void(const fs::path&)> make;
    std::function<void(const fs::path&)> check;
  } cases[] = {
      {"TESLR.PPT a loop of links",
       [](const fs::path& folder) {
         fs::create_symlink("LOOP.LNK", folder / kProgressName);
         fs::create_symlink(kProgressName, folder / "LOOP.LNK");
       },
       [](const fs::path& folder) {
         EXPECT_EQ(fs::read_symlink(folder / kRefusedName), "LOOP.LNK") << "the link set aside";
       }},
      {"TESLR.BAD to TESLR99.BAD taken",
       [](const fs::path& folder) {
         std::ofstream(folder / kProgressName) << "not a save\r\n";
         std::ofstream(folder / kRefusedName) << "aside 1";
         for (int n = 2; n <= 99; ++n)
           std::ofstream(folder / ("TESLR" + std::to_string(n) + ".BAD")) << "aside";
       },
       [](const fs::path& folder) {
         std::ifstream in(folder / "TESLR100.BAD");
         EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "not a save\r\n");
         std::ifstream first(folder / kRefusedName);
         EXPECT_EQ(std::string(std::istreambuf_iterator<char>(first), {}), "aside 1");
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir folder;
    fs::copy_file(builtQuiltData(), folder.path() / kQuiltDataName);
    c.make(folder.path());
    SessionOptions options = gameOptions(false);
    options.sharedDirectory = folder.path();
    TerminalSession game(options);
    ASSERT_TRUE(e2e::startPlaying(game)) << game.dump();
    ASSERT_TRUE(quitAndLeave(game)) << game.dump();
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(folder.path() / kProgressName)));
    EXPECT_TRUE(parseProgressFile(folder.read(kProgressName).value_or(""))) << "not saved";
    c.check(folder.path());
  }
}

// A resumed quilt done, the data file is read past it: a 10 GB one without a line
// end would hold the game for a minute, but a hang-up ends it at once.
TEST_F(SaveTest, AHugeDataFileGivesWayToAHangUp) {
  SessionOptions options = withSave(progressFileText(oneMoveFromDone(4, 30, 77, quilt(4).target)));
  options.copyFiles.clear();
  options.files.emplace_back(kQuiltDataName, "");
  TerminalSession& game = start(options);
  fs::resize_file(game.directory().path() / kQuiltDataName, kSparseSize);
  ASSERT_TRUE(e2e::startPlaying(game)) << game.dump();
  game.press(ArrowKey::Up);
  ASSERT_TRUE(game.waitFor([&] { return quiltPromptShown(game); })) << game.dump();
  game.enter();
  game.waitForQuiet(300ms);
  ASSERT_TRUE(game.running()) << "the data file was read to its end already";
  game.sendSignal(SIGHUP);
  const auto start = TerminalSession::Clock::now();
  const auto status = game.waitForExit(3s);
  ASSERT_TRUE(status) << "still reading after the hang-up";
  EXPECT_LT(TerminalSession::Clock::now() - start, 1s);
  EXPECT_EQ(*status, (ExitStatus{true, 128 + SIGHUP, 0})) << describe(*status);
}

// A process that has run and been reaped: its pid is gone (until the system
// hands it out again, far later).
pid_t goneProcess() {
  const pid_t child = fork();
  if (child == 0) _exit(0);
  waitpid(child, nullptr, 0);
  return child;
}

// Drafts of games (and launchers) killed mid-save are removed at the next start, but only those:
// a live game's draft, files that only look like drafts, and links and folders
// under a draft's name stay.
TEST_F(SaveTest, DraftsOfGamesThatAreGoneAreSweptAtStart) {
  const std::string gone = std::to_string(goneProcess());
  const std::string live = std::to_string(getpid());
  TempDir folder;
  fs::copy_file(builtQuiltData(), folder.path() / kQuiltDataName);
  const std::set<std::string> swept = {"TESLR.PPT.draft-" + gone + "-1",
                                       "teslr.ppt.draft-" + gone + "-12",
                                       "TESLR.REC.draft-" + gone + "-1",
                                       "TESLR.DAT.draft-" + gone + "-2",  // the launcher's
                                       ".shipped-copies.draft-" + gone + "-3"};
  const std::set<std::string> kept = {"TESLR.PPT.draft-" + live + "-1",  // still saving
                                      "TESLR.PPT.draft-" + gone + "-1x", "TESLR.PPT.draft-" + gone,
                                      "NOTES.TXT.draft-" + gone + "-1",
                                      "TESLR.PPT.draft-" + gone + "-2",   // a link
                                      "TESLR.PPT.draft-" + gone + "-3"};  // a folder
  for (const std::string& name : swept) folder.write(name, "draft");
  for (const std::string& name : kept) {
    if (name.ends_with("-2")) {
      fs::create_symlink(kQuiltDataName, folder.path() / name);
    } else if (name.ends_with("-3")) {
      fs::create_directory(folder.path() / name);
    } else {
      folder.write(name, "mine");
    }
  }
  SessionOptions options = gameOptions(false);
  options.sharedDirectory = folder.path();
  TerminalSession game(options);
  ASSERT_TRUE(e2e::startPlaying(game)) << game.dump();
  std::set<std::string> expected = kept;
  expected.insert(kQuiltDataName);
  EXPECT_EQ(namesIn(folder.path()), expected);
  EXPECT_EQ(fs::file_size(folder.path() / kQuiltDataName), fs::file_size(builtQuiltData()))
      << "nothing removed through the link";
}

// What a power cut just after a save would find, read from the system calls: the
// draft is renamed over TESLR.PPT, and then the folder that holds the new name is
// synced, so the rename itself is on the disk when the game says it saved.
TEST_F(SaveTest, TheFolderIsSyncedAfterTheSaveIsRenamedIntoPlace) {
  const fs::path strace = "/usr/bin/strace";
  if (!fs::exists(strace)) GTEST_SKIP() << "no strace";
  const fs::path log = fs::temp_directory_path() / ("tesselor-save-" + std::to_string(getpid()));
  SessionOptions options = gameOptions();
  options.program = strace;
  options.arguments = {"-o", log.string(),
                       "-e", "trace=rename,renameat,renameat2,openat,fsync",
                       "--", gameProgram().string()};
  TerminalSession& game = startPlaying(options);
  ASSERT_TRUE(quitAndLeave(game)) << game.dump();
  std::ifstream in(log);
  std::vector<std::string> calls;
  for (std::string line; std::getline(in, line);) calls.push_back(line);
  fs::remove(log);

  const std::regex renamed(R"(^rename\w*\(.*"TESLR\.PPT\.draft-[0-9-]+".*"TESLR\.PPT".*= 0$)");
  const std::regex folderOpened(R"(^openat\(AT_FDCWD, "\.", .*O_DIRECTORY.*\) = ([0-9]+)$)");
  const auto rename = std::find_if(calls.begin(), calls.end(), [&](const std::string& c) {
    return std::regex_match(c, renamed);
  });
  ASSERT_NE(rename, calls.end()) << "no rename of a draft over the save";
  std::string folderFd;
  bool synced = false;
  for (auto call = rename + 1; call != calls.end() && !synced; ++call) {
    std::smatch match;
    if (std::regex_match(*call, match, folderOpened)) folderFd = match[1];
    synced = !folderFd.empty() &&
             std::regex_match(*call, std::regex("^fsync\\(" + folderFd + "\\) += 0$"));
  }
  std::string after;
  for (auto call = rename; call != calls.end(); ++call) after += *call + "\n";
  EXPECT_TRUE(synced) << "the folder was not synced after the rename:\n" << after;
}

}  // namespace
}  // namespace tesselor::e2e
