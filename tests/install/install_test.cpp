// The game as a player gets it: `cmake --install` into a temporary prefix, then
// the installed launcher started from an unrelated directory. It must make the
// player's game folder, seed it with the shipped files, keep a player's own
// files, bring untouched shipped copies up to date after an upgrade, and run
// the game there (the save lands in the folder).
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/harness/game_screens.h"
#include "tests/harness/terminal_session.h"
#include "tests/support/command_line_checks.h"
#include "tests/support/release_entry.h"
#include "tests/support/temp_dir.h"

namespace tesselor::e2e {
namespace {

namespace fs = std::filesystem;

// Where this build installs each piece, relative to the prefix: bin/ and
// share/tesselor/ for a plain install, games/ and share/games/tesselor/ for the
// Debian package, whose build runs these tests too.
const fs::path kBin = TESSELOR_INSTALL_BINDIR;
const fs::path kShipped = fs::path(TESSELOR_INSTALL_DATADIR) / "tesselor";
const fs::path kDataRoot = TESSELOR_INSTALL_DATAROOTDIR;
const fs::path kLauncher = kBin / "tesselor";

std::string readFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// One installation for all the tests of this file.
class InstalledGame : public ::testing::Test {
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

  static fs::path installed(const fs::path& relative) { return prefix_->path() / relative; }

  // The launcher in a pseudo-terminal, with the game folder under `dataHome`.
  static SessionOptions launcherOptions(const fs::path& dataHome) {
    SessionOptions options;
    options.program = installed(kLauncher);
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
  const fs::path man = TESSELOR_INSTALL_MANDIR;
  const fs::path icons = kDataRoot / "icons/hicolor";
  for (const fs::path& piece :
       {kLauncher, kBin / "tesselor-quilts",
        fs::path(TESSELOR_INSTALL_LIBEXECDIR) / "tesselor/tesselor", kShipped / "TESLR.DAT",
        kShipped / "TESLR.DOC", fs::path(TESSELOR_INSTALL_DOCDIR) / "TESLR.DOC",
        man / "man6/tesselor.6", man / "man1/tesselor-quilts.1",
        kDataRoot / "applications/tesselor.desktop", icons / "scalable/apps/tesselor.svg",
        icons / "64x64/apps/tesselor.png",
        kDataRoot / "metainfo/example.c_seed_8f5e7ca4.tesselor.metainfo.xml"}) {
    EXPECT_TRUE(fs::exists(installed(piece))) << piece;
  }
  // The manual page sends the player to the shipped files of this installation.
  EXPECT_NE(readFile(installed(fs::path(TESSELOR_INSTALL_MANDIR) / "man6/tesselor.6"))
                .find(".IR " + installed(kShipped).string() + " ."),
            std::string::npos);
}

// One release everywhere: what the installed game says of itself, its manual
// pages and its AppStream metadata all name the changelog's newest entry.
TEST_F(InstalledGame, EveryPieceNamesTheChangelogsNewestRelease) {
  const ReleaseEntry release = newestRelease();
  ASSERT_FALSE(release.version.empty() || release.date.empty()) << "debian/changelog unread";
  const std::string version = "tesselor " + release.version + "\n";
  EXPECT_EQ(
      ::tesselor::testing::runCommand("'" + installed(kLauncher).string() + "' --version").out,
      version);
  EXPECT_EQ(::tesselor::testing::runCommand("'" + installed(kBin / "tesselor-quilts").string() +
                                            "' --version")
                .out,
            version);
  const fs::path man = TESSELOR_INSTALL_MANDIR;
  for (const auto& [page, heading] :
       {std::pair{man / "man6/tesselor.6", "TESSELOR 6 "},
        std::pair{man / "man1/tesselor-quilts.1", "TESSELOR-QUILTS 1 "}}) {
    const std::string title =
        std::string(".TH ") + heading + release.date + " \"TESSELOR " + release.version + "\" ";
    EXPECT_TRUE(readFile(installed(page)).starts_with(title)) << page;
  }
  const std::string metainfo =
      readFile(installed(kDataRoot / "metainfo/example.c_seed_8f5e7ca4.tesselor.metainfo.xml"));
  const std::string newest = "<releases>\n    <release version=\"" + release.version +
                             "\" date=\"" + release.date + "\"/>";
  EXPECT_NE(metainfo.find(newest), std::string::npos) << metainfo;
}

// The launcher run without a terminal: it seeds the folder, and the game ends at
// once on its incompatible-display screen.
int runLauncher(const fs::path& launcher, const fs::path& dataHome) {
  const std::string command = "XDG_DATA_HOME='" + dataHome.string() + "' '" + launcher.string() +
                              "' </dev/null >/dev/null 2>&1";
  return std::system(command.c_str());
}

TEST_F(InstalledGame, UpgradeRefreshesTheShippedCopiesButNeverAPlayersEdit) {
  TempDir dataHome;
  const fs::path folder = dataHome.path() / "tesselor";
  runLauncher(installed(kLauncher), dataHome.path());
  ASSERT_EQ(readFile(folder / "TESLR.DAT"), readFile(installed(kShipped / "TESLR.DAT")));
  std::ofstream(folder / "TESLR.DOC", std::ios::app | std::ios::binary) << "my notes\r\n";
  const std::string edited = readFile(folder / "TESLR.DOC");

  // The next version of the game, with other quilts and other instructions.
  TempDir next;
  fs::copy(prefix_->path(), next.path(), fs::copy_options::recursive);
  std::string quilts = readFile(next.path() / kShipped / "TESLR.DAT");
  quilts.replace(0, quilts.find(' ', 1), " 555");
  std::ofstream(next.path() / kShipped / "TESLR.DAT", std::ios::binary) << quilts;
  std::ofstream(next.path() / kShipped / "TESLR.DOC", std::ios::binary) << "new text\r\n";

  runLauncher(next.path() / kLauncher, dataHome.path());
  EXPECT_EQ(readFile(folder / "TESLR.DAT"), quilts) << "the untouched copy is brought up to date";
  EXPECT_EQ(readFile(folder / "TESLR.DOC"), edited) << "the player's edit stays";

  // Once the player has changed the refreshed copy, it is theirs.
  std::ofstream(folder / "TESLR.DAT", std::ios::app | std::ios::binary) << "\x1a";
  const std::string own = readFile(folder / "TESLR.DAT");
  runLauncher(installed(kLauncher), dataHome.path());
  EXPECT_EQ(readFile(folder / "TESLR.DAT"), own);
}

TEST_F(InstalledGame, LauncherAnswersArgumentsWithoutMakingTheGameFolder) {
  TempDir dataHome;
  const std::string launch =
      "XDG_DATA_HOME='" + dataHome.path().string() + "' '" + installed(kLauncher).string() + "' ";
  EXPECT_EQ(WEXITSTATUS(std::system((launch + "--version >/dev/null").c_str())), 0);
  EXPECT_EQ(WEXITSTATUS(std::system((launch + "--bogus 2>/dev/null").c_str())), 2);
  EXPECT_FALSE(fs::exists(dataHome.path() / "tesselor"));
}

// The aids and the records belong to the game folder: the launcher takes them
// there, and the choice is kept in its TESLR.CFG.
TEST_F(InstalledGame, LauncherPassesTheAidsAndRecordsOnToTheGameFolder) {
  TempDir dataHome;
  const std::string launch =
      "XDG_DATA_HOME='" + dataHome.path().string() + "' '" + installed(kLauncher).string() + "' ";
  const fs::path out = dataHome.path() / "out.txt";
  EXPECT_EQ(WEXITSTATUS(std::system(
                (launch + "--hints --marks --records >'" + out.string() + "'").c_str())),
            0);
  EXPECT_EQ(readFile(out), "TESSELOR records\nNo quilt finished yet.\n");
  const std::string options = readFile(dataHome.path() / "tesselor" / "TESLR.CFG");
  EXPECT_TRUE(options.starts_with(" 1 hints")) << options;
  EXPECT_NE(options.find("\r\n 1 marks"), std::string::npos) << options;
}

TEST_F(InstalledGame, LauncherMakesAndSeedsTheGameFolderAndPlaysThere) {
  TempDir dataHome;
  TerminalSession session(launcherOptions(dataHome.path()));
  playAndQuit(session);

  fs::path folder = dataHome.path() / "tesselor";
  EXPECT_EQ(readFile(folder / "TESLR.DAT"), readFile(installed(kShipped / "TESLR.DAT")));
  EXPECT_EQ(readFile(folder / "TESLR.DOC"), readFile(installed(kShipped / "TESLR.DOC")));
  EXPECT_TRUE(fs::exists(folder / "TESLR.PPT")) << "the save belongs in the game folder";
  EXPECT_FALSE(fs::exists(session.directory().path() / "TESLR.PPT"));
}

TEST_F(InstalledGame, KeepsThePlayersOwnFiles) {
  // The player's own quilts (here: the shipped ones with other points on quilt 1)
  // and a lower-case instructions file of their own must survive the seeding.
  TempDir dataHome;
  fs::path folder = dataHome.path() / "tesselor";
  fs::create_directories(folder);
  std::string own = readFile(installed(kShipped / "TESLR.DAT"));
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
