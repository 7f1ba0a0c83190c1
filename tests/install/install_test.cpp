// The game as a player gets it: `cmake --install` into a temporary prefix, then
// the installed launcher started from an unrelated directory. It must make the
// player's game folder, seed it with the shipped files, keep a player's own
// files, and run the game there (the save lands in the folder).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "game_screens.h"
#include "terminal_session.h"
#include "tests/support/temp_dir.h"

namespace tesselor::e2e {
namespace {

namespace fs = std::filesystem;

std::string readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// One installation for all the tests of this file.
class InstalledGame : public testing::Test {
 protected:
  static void SetUpTestSuite() {
    prefix_ = new TempDir();
    std::string command = std::string("'") + TESSELOR_CMAKE + "' --install '" + TESSELOR_BUILD_DIR +
                          "' --prefix '" + prefix_->path().string() + "' >/dev/null";
    installStatus_ = std::system(command.c_str());
  }
  static void TearDownTestSuite() {
    delete prefix_;
    prefix_ = nullptr;
  }
  void SetUp() override { ASSERT_EQ(installStatus_, 0) << "cmake --install failed"; }

  static fs::path installed(const char* relative) { return prefix_->path() / relative; }

  // The launcher in a pseudo-terminal, with the game folder under `dataHome`.
  static SessionOptions launcherOptions(const fs::path& dataHome) {
    SessionOptions options;
    options.program = installed("bin/tesselor");
    options.environment.emplace_back("XDG_DATA_HOME", dataHome.string());
    return options;
  }

  // Past the title, quit from the first quilt, leave the exit screen.
  static void playAndQuit(TerminalSession& session) {
    ASSERT_TRUE(startPlaying(session)) << session.dump();
    session.type("q");
    ASSERT_TRUE(session.waitFor([&] { return showsText(session, 18, 8, kExitPrompt); }))
        << session.dump();
    session.type(" ");
    auto status = session.waitForExit();
    ASSERT_TRUE(status.has_value());
  }

  static TempDir* prefix_;
  static int installStatus_;
};

TempDir* InstalledGame::prefix_ = nullptr;
int InstalledGame::installStatus_ = -1;

TEST_F(InstalledGame, PutsEveryPieceWhereTheSystemExpectsIt) {
  for (const char* piece : {"bin/tesselor", "bin/tesselor-quilts", "libexec/tesselor/tesselor",
                            "share/tesselor/TESLR.DAT", "share/tesselor/TESLR.DOC",
                            "share/man/man6/tesselor.6", "share/applications/tesselor.desktop"}) {
    EXPECT_TRUE(fs::exists(installed(piece))) << piece;
  }
}

TEST_F(InstalledGame, LauncherMakesAndSeedsTheGameFolderAndPlaysThere) {
  TempDir dataHome;
  TerminalSession session(launcherOptions(dataHome.path()));
  playAndQuit(session);

  fs::path folder = dataHome.path() / "tesselor";
  EXPECT_EQ(readFile(folder / "TESLR.DAT"), readFile(installed("share/tesselor/TESLR.DAT")));
  EXPECT_EQ(readFile(folder / "TESLR.DOC"), readFile(installed("share/tesselor/TESLR.DOC")));
  EXPECT_TRUE(fs::exists(folder / "TESLR.PPT")) << "the save belongs in the game folder";
  EXPECT_FALSE(fs::exists(session.directory().path() / "TESLR.PPT"));
}

TEST_F(InstalledGame, KeepsThePlayersOwnFiles) {
  // The player's own quilts (here: the shipped ones with other points on quilt 1)
  // and a lower-case instructions file of their own must survive the seeding.
  TempDir dataHome;
  fs::path folder = dataHome.path() / "tesselor";
  fs::create_directories(folder);
  std::string own = readFile(installed("share/tesselor/TESLR.DAT"));
  own.replace(0, own.find(' ', 1), " 777");
  std::ofstream(folder / "TESLR.DAT", std::ios::binary) << own;
  std::ofstream(folder / "teslr.doc", std::ios::binary) << "my notes\r\n";

  TerminalSession session(launcherOptions(dataHome.path()));
  ASSERT_TRUE(startPlaying(session)) << session.dump();
  EXPECT_TRUE(showsText(session, 1, 21, "777")) << "the game plays the player's quilts";
  session.type("q");

  EXPECT_EQ(readFile(folder / "TESLR.DAT"), own);
  EXPECT_EQ(readFile(folder / "teslr.doc"), "my notes\r\n");
  EXPECT_FALSE(fs::exists(folder / "TESLR.DOC")) << "a file differing only in case counts as there";
}

}  // namespace
}  // namespace tesselor::e2e
