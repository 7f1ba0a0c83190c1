// The installed command, as the build tree lays it out (launch/bin/tesselor, a
// link to the game beside the shipped files): it goes to the player's game
// folder and seeds it, and nothing odd in that folder keeps the game from
// starting or makes the seeding write through a link, leave a part-copy
// behind, or lose a record.
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <string>

#include "tests/e2e/game_fixture.h"
#include "tests/support/temp_dir.h"

namespace tesselor::e2e {
namespace {

namespace fs = std::filesystem;

using LauncherTest = GameTest;

std::string readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

std::set<std::string> namesIn(const fs::path& folder) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename());
  return names;
}

const fs::path kShippedDoc = fs::path(TESSELOR_DATA_DIR) / "TESLR.DOC";

SessionOptions launcher(const TempDir& dataHome) {
  SessionOptions options;
  options.program = launcherProgram();
  options.environment.emplace_back("XDG_DATA_HOME", dataHome.path().string());
  return options;
}

bool titleShown(const TerminalSession& game) {
  return showsText(game, 2, 2, "BRACKENFOLD");
}

// The game started directly plays in its own directory and seeds nothing; the
// installed command plays in the game folder.
TEST_F(LauncherTest, OnlyTheInstalledCommandGoesToTheGameFolder) {
  TempDir dataHome;
  SessionOptions direct = gameOptions();
  direct.environment.emplace_back("XDG_DATA_HOME", dataHome.path().string());
  TerminalSession& game = startPlaying(direct);
  ASSERT_TRUE(quitAndLeave(game)) << game.dump();
  EXPECT_TRUE(game.directory().exists(kProgressName));
  EXPECT_FALSE(fs::exists(dataHome.path() / "tesselor"));

  TerminalSession installed(launcher(dataHome));
  ASSERT_TRUE(e2e::startPlaying(installed)) << installed.dump();
  ASSERT_TRUE(quitAndLeave(installed)) << installed.dump();
  const fs::path folder = dataHome.path() / "tesselor";
  EXPECT_EQ(namesIn(folder),
            (std::set<std::string>{".shipped-copies", "TESLR.DAT", "TESLR.DOC", "TESLR.PPT"}));
  EXPECT_EQ(readFile(folder / "TESLR.DAT"), readFile(builtQuiltData()));
  EXPECT_FALSE(installed.directory().exists(kProgressName));
}

// What a folder may hold that the old seeding tripped over: the game starts and
// the shipped files are seeded as far as they may be, never through a link.
TEST_F(LauncherTest, OddThingsInTheGameFolderNeitherHoldUpTheStartNorGetWrittenThrough) {
  const struct {
    const char* name;
    std::function<void(const fs::path&)> make;
    std::function<void(const fs::path&)> check;
  } cases[] = {
      {"the record a FIFO",
       [](const fs::path& f) { mkfifo((f / ".shipped-copies").c_str(), 0600); },
       [](const fs::path& f) {
         EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(f / ".shipped-copies")));
       }},
      {"a name with a line end before TESLR.DAT",
       [](const fs::path& f) { std::ofstream(f / "x\nTESLR.DAT") << "mine"; },
       [](const fs::path& f) { EXPECT_EQ(readFile(f / "x\nTESLR.DAT"), "mine"); }},
      {"TESLR.DOC a link leading out of the folder, to nothing yet",
       [](const fs::path& f) {
         fs::create_symlink(f.parent_path() / "elsewhere", f / "TESLR.DOC");
       },
       [](const fs::path& f) {
         EXPECT_FALSE(fs::exists(f.parent_path() / "elsewhere")) << "written through the link";
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dataHome;
    const fs::path folder = dataHome.path() / "tesselor";
    fs::create_directory(folder);
    c.make(folder);
    TerminalSession game(launcher(dataHome));
    ASSERT_TRUE(game.waitFor([&] { return titleShown(game); })) << game.dump();
    EXPECT_EQ(readFile(folder / "TESLR.DAT"), readFile(builtQuiltData()));
    c.check(folder);
  }
}

// Past the file size limit a copy fails as on a full disk: the game still starts
// (and says TESLR.DAT is missing), and no part-copy is left behind.
TEST_F(LauncherTest, AFullDiskLeavesNoPartCopyBehind) {
  const fs::path prlimit = "/usr/bin/prlimit";
  if (!fs::exists(prlimit)) GTEST_SKIP() << "no prlimit";
  TempDir dataHome;
  SessionOptions options = launcher(dataHome);
  options.program = prlimit;
  options.arguments = {"--fsize=4096", "--", launcherProgram().string()};
  for (int start = 0; start < 2; ++start) {
    TerminalSession game(options);
    ASSERT_TRUE(game.waitFor([&] { return titleShown(game); })) << game.dump();
    game.type(" ");
    ASSERT_TRUE(game.waitFor([&] { return game.terminal().contains(kDataFileMessage); }))
        << game.dump();
  }
  EXPECT_EQ(namesIn(dataHome.path() / "tesselor"), (std::set<std::string>{}))
      << "no draft, no partial copy, no record of a copy that failed";
}

// A folder the player cannot write, holding the quilts but not the instructions:
// the copy fails, and the game plays all the same.
TEST_F(LauncherTest, AFolderThePlayerCannotWriteStillPlays) {
  TempDir dataHome;
  const fs::path folder = dataHome.path() / "tesselor";
  fs::create_directory(folder);
  fs::copy_file(builtQuiltData(), folder / "TESLR.DAT");
  SessionOptions options = launcher(dataHome);
  if (geteuid() == 0) {
    // Root writes anywhere: the game runs as nobody, who may read the folder only.
    const fs::path setpriv = "/usr/bin/setpriv";
    if (!fs::exists(setpriv)) GTEST_SKIP() << "no setpriv";
    options.program = setpriv;
    options.arguments = {"--reuid=65534", "--regid=65534", "--clear-groups",
                         launcherProgram().string()};
    fs::permissions(dataHome.path(), fs::perms::owner_all | fs::perms::others_exec);
  }
  fs::permissions(folder, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::others_read |
                              fs::perms::others_exec);
  fs::permissions(folder / "TESLR.DAT", fs::perms::others_read, fs::perm_options::add);
  TerminalSession game(options);
  EXPECT_TRUE(game.waitFor([&] { return titleShown(game); })) << game.dump();
  EXPECT_EQ(namesIn(folder), (std::set<std::string>{"TESLR.DAT"}));
  fs::permissions(folder, fs::perms::owner_all);
}

// Two first starts at once (two windows opened together): one plays and seeds,
// the other is refused before it touches anything, and the record holds both
// copies.
TEST_F(LauncherTest, TwoFirstStartsAtOnceLoseNoRecord) {
  for (int round = 0; round < 5; ++round) {
    SCOPED_TRACE(round);
    TempDir dataHome;
    TerminalSession first(launcher(dataHome));
    TerminalSession second(launcher(dataHome));
    const fs::path folder = dataHome.path() / "tesselor";
    auto refused = [](TerminalSession& s) {
      return !s.running() && s.output().starts_with("tesselor: a game is already running in ");
    };
    ASSERT_TRUE(first.waitFor([&] {
      second.pump();
      return refused(first) || refused(second);
    })) << first.dump();
    TerminalSession& player = refused(first) ? second : first;
    ASSERT_TRUE(player.waitFor([&] { return titleShown(player); })) << player.dump();
    const std::string record = readFile(folder / ".shipped-copies");
    EXPECT_NE(record.find("  TESLR.DAT\n"), std::string::npos) << record;
    EXPECT_NE(record.find("  TESLR.DOC\n"), std::string::npos) << record;
    EXPECT_EQ(readFile(folder / "TESLR.DOC"), readFile(kShippedDoc));
  }
}

}  // namespace
}  // namespace tesselor::e2e
