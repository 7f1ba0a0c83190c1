// FileChannels on PosixFileHost, in a fresh temporary directory: real files round
// trip, the failures the real system gives, and odd things under the game's names.
#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "console/failure.h"
#include "console/file_channels.h"
#include "hosts/posix/posix_file_host.h"
#include "tests/support/failure_code.h"

namespace tesselor {
namespace {

using tesselor::testing::failureCode;

namespace fs = std::filesystem;

void writeRaw(const std::string& name, const std::string& content) {
  std::ofstream(name, std::ios::binary) << content;
}

std::string readRaw(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

std::set<std::string> namesHere() {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(".")) names.insert(entry.path().filename());
  return names;
}

// Runs the action in a child process, after `prepare` has set the child up; the
// failure code the action raised, 0 for none.
int failureCodeInChild(const std::function<bool()>& prepare,
                       const std::function<void(FileChannels&)>& action) {
  const pid_t child = ::fork();
  if (child == 0) {
    if (!prepare()) ::_exit(255);
    PosixFileHost host;
    FileChannels channels(host);
    ::_exit(failureCode([&] { action(channels); }));
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Root passes every permission check, so a permission case runs in a child process
// that has given root up.
int failureCodeWithoutRoot(const std::function<void(FileChannels&)>& action) {
  constexpr uid_t kNobody = 65534;
  return failureCodeInChild(
      [] {
        return ::geteuid() != 0 ||
               (::setgroups(0, nullptr) == 0 && ::setgid(kNobody) == 0 && ::setuid(kNobody) == 0);
      },
      action);
}

void writeDraft(FileChannels& channels, std::string_view name, int numbers) {
  channels.openDraftForOutput(name, 2);
  for (int n = 0; n < numbers; ++n) channels.writeNumber(2, static_cast<float>(n), n % 144 == 143);
}

class RealFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "tesselor-files-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    directory_ = pattern;
    fs::permissions(directory_, fs::perms(0755));  // open to the unprivileged child
    previous_ = fs::current_path();
    fs::current_path(directory_);
  }
  void TearDown() override {
    fs::current_path(previous_);
    fs::permissions(directory_, fs::perms::owner_all, fs::perm_options::add);
    fs::remove_all(directory_);
  }

  fs::path directory_;
  fs::path previous_;
  PosixFileHost host;
  FileChannels channels{host};
};

TEST_F(RealFilesTest, ASaveIsWrittenAsADraftAndPutInPlaceOfTheOldOne) {
  writeRaw("TESLR.PPT", "old save\r\n");
  writeDraft(channels, "TESLR.PPT", 3000);
  EXPECT_EQ(namesHere().size(), 2u) << "the draft lies beside the save";
  EXPECT_EQ(readRaw("TESLR.PPT"), "old save\r\n");
  channels.commitDraft(2);
  EXPECT_EQ(namesHere(), std::set<std::string>{"TESLR.PPT"});

  channels.openForInput("TESLR.PPT", 1);
  for (int n = 0; n < 3000; ++n) ASSERT_EQ(channels.readNumber(1), static_cast<float>(n));
  EXPECT_EQ(failureCode([&] { channels.readNumber(1); }), kInputPastEndOfFile);
}

TEST_F(RealFilesTest, OpeningForOutputEmptiesTheFile) {
  writeRaw("TESLR.PPT", " 1  2 \r\n");
  channels.openForOutput("TESLR.PPT", 2);
  channels.closeChannel(2);
  EXPECT_EQ(readRaw("TESLR.PPT"), "");
}

TEST_F(RealFilesTest, NamesMatchWhateverTheirCase) {
  writeRaw("teslr.dat", "5\r\n");
  channels.openForInput("TESLR.DAT", 1);
  EXPECT_EQ(channels.readNumber(1), 5);
  channels.closeChannel(1);

  channels.openForOutput("TESLR.DAT", 2);
  channels.writeNumber(2, 6, true);
  channels.closeChannel(2);
  EXPECT_EQ(namesHere(), std::set<std::string>{"teslr.dat"});
  EXPECT_EQ(readRaw("teslr.dat"), " 6 \r\n");
}

TEST_F(RealFilesTest, TheSystemsRefusalsBecomeFailureCodes) {
  struct RealCase {
    const char* what;
    std::function<void()> setUp;
    std::function<void(FileChannels&)> action;
    int code;
  };
  const std::string longName(300, 'A');
  const auto nothing = [] {};
  const auto fifo = [] { ASSERT_EQ(::mkfifo("TESLR.DAT", 0644), 0); };
  const auto directory = [] { fs::create_directory("TESLR.DAT"); };
  const std::vector<RealCase> cases = {
      {"a missing file", nothing, [](FileChannels& c) { c.openForInput("TESLR.DAT", 1); },
       kFileNotFound},
      {"a path to a file that is there",
       [] {
         fs::create_directory("sub");
         writeRaw("sub/TESLR.DAT", "1");
       },
       [](FileChannels& c) { c.openForInput("sub/TESLR.DAT", 1); }, kBadFileName},
      {"a name too long to read", nothing, [&](FileChannels& c) { c.openForInput(longName, 1); },
       kBadFileName},
      {"a name too long to write", nothing, [&](FileChannels& c) { c.openForOutput(longName, 2); },
       kBadFileName},
      {"reading a FIFO", fifo, [](FileChannels& c) { c.openForInput("TESLR.DAT", 1); },
       kPathFileAccessError},
      {"writing a FIFO", fifo, [](FileChannels& c) { c.openForOutput("TESLR.DAT", 2); },
       kPathFileAccessError},
      {"reading a directory", directory, [](FileChannels& c) { c.openForInput("TESLR.DAT", 1); },
       kPathFileAccessError},
      {"writing a directory", directory, [](FileChannels& c) { c.openForOutput("TESLR.DAT", 2); },
       kPathFileAccessError},
      {"reading a device", [] { fs::create_symlink("/dev/zero", "TESLR.DAT"); },
       [](FileChannels& c) { c.openForInput("TESLR.DAT", 1); }, kPathFileAccessError},
      {"writing where the directory is gone",
       [] {
         fs::create_directory("gone");
         fs::current_path("gone");
         fs::remove("../gone");
       },
       [](FileChannels& c) { c.openForOutput("TESLR.PPT", 2); }, kPathNotFound},
  };
  for (const RealCase& c : cases) {
    SCOPED_TRACE(c.what);
    fs::current_path(directory_);
    for (const auto& entry : fs::directory_iterator(".")) fs::remove_all(entry.path());
    c.setUp();
    EXPECT_EQ(failureCode([&] { c.action(channels); }), c.code);
    EXPECT_FALSE(channels.isOpen(1) || channels.isOpen(2));
  }
}

TEST_F(RealFilesTest, PermissionRefusalsAreCode70) {
  writeRaw("LOCKED", "1");
  fs::permissions("LOCKED", fs::perms::none);
  writeRaw("READONLY", "1");
  fs::permissions("READONLY", fs::perms(0444));
  EXPECT_EQ(failureCodeWithoutRoot([](FileChannels& c) { c.openForInput("LOCKED", 1); }),
            kPermissionDenied);
  EXPECT_EQ(failureCodeWithoutRoot([](FileChannels& c) { c.openForOutput("READONLY", 2); }),
            kPermissionDenied);

  fs::permissions(directory_, fs::perms(0555));
  EXPECT_EQ(failureCodeWithoutRoot([](FileChannels& c) { c.openForOutput("NEW", 2); }),
            kPermissionDenied);
  EXPECT_EQ(failureCodeWithoutRoot([](FileChannels& c) { c.openDraftForOutput("READONLY", 2); }),
            kPermissionDenied);
  EXPECT_EQ(failureCodeWithoutRoot([](FileChannels& c) { c.moveAsideIfFree("READONLY", "ASIDE"); }),
            kPermissionDenied);
  fs::permissions(directory_, fs::perms(0755));
  EXPECT_EQ(readRaw("READONLY"), "1");
  EXPECT_EQ(namesHere(), (std::set<std::string>{"LOCKED", "READONLY"}));
}

// Under a file size limit the system would end the process at the write that
// passes it; the game takes that write as a full disk instead, and the old save
// and the folder are as they were.
TEST_F(RealFilesTest, PastTheFileSizeLimitASaveFailsAsOnAFullDisk) {
  writeRaw("TESLR.PPT", "old save\r\n");
  const int code = failureCodeInChild(
      [] {
        const rlimit limit{512, 512};
        return ::setrlimit(RLIMIT_FSIZE, &limit) == 0;
      },
      [](FileChannels& c) {
        try {
          writeDraft(c, "TESLR.PPT", 3000);
          c.commitDraft(2);
        } catch (const RuntimeFailure&) {
          c.discardDraft(2);
          throw;
        }
      });
  EXPECT_EQ(code, kDiskFull);
  EXPECT_EQ(readRaw("TESLR.PPT"), "old save\r\n");
  EXPECT_EQ(namesHere(), std::set<std::string>{"TESLR.PPT"});
}

// Drafts have names of their own, made without following links: the player's files
// and links under any name stay as they were, whatever they point at.
TEST_F(RealFilesTest, ADraftNeverWritesThroughALinkOrOverAPlayersFile) {
  fs::create_directory("outside");
  writeRaw("outside/precious", "precious\r\n");
  fs::create_symlink("outside/precious", "TESLR.NEW");
  writeRaw("teslr.new", "mine\r\n");
  writeDraft(channels, "TESLR.PPT", 300);
  channels.commitDraft(2);
  EXPECT_EQ(namesHere(), (std::set<std::string>{"TESLR.NEW", "TESLR.PPT", "outside", "teslr.new"}));
  EXPECT_TRUE(fs::is_symlink("TESLR.NEW"));
  EXPECT_EQ(readRaw("outside/precious"), "precious\r\n");
  EXPECT_EQ(readRaw("teslr.new"), "mine\r\n");
}

// Two games saving into one folder at the same moment: each writes its own draft,
// and whichever is put in place last is the save, whole.
TEST_F(RealFilesTest, TwoSavesAtOnceLeaveOneWholeSave) {
  PosixFileHost otherHost;
  FileChannels other(otherHost);
  channels.openDraftForOutput("TESLR.PPT", 2);
  other.openDraftForOutput("TESLR.PPT", 2);
  for (int n = 0; n < 2000; ++n) {
    channels.writeNumber(2, 1, false);
    other.writeNumber(2, 2, false);
  }
  channels.commitDraft(2);
  other.commitDraft(2);
  EXPECT_EQ(namesHere(), std::set<std::string>{"TESLR.PPT"});
  std::string whole;
  for (int n = 0; n < 2000; ++n) whole += " 2 ";
  EXPECT_EQ(readRaw("TESLR.PPT"), whole);
}

// A player who keeps the save elsewhere links TESLR.PPT to it: the save goes
// through the link, which stays a link, with the draft beside the linked file.
TEST_F(RealFilesTest, ASaveGoesThroughALinkToTheFileItNames) {
  fs::create_directories("elsewhere/saves");
  writeRaw("elsewhere/saves/mine.ppt", "old save\r\n");
  fs::create_symlink("elsewhere/saves/mine.ppt", "link");
  fs::create_symlink("link", "TESLR.PPT");  // a link to a link
  writeDraft(channels, "TESLR.PPT", 10);
  EXPECT_EQ(std::distance(fs::directory_iterator("elsewhere/saves"), fs::directory_iterator()), 2);
  channels.commitDraft(2);
  EXPECT_TRUE(fs::is_symlink("TESLR.PPT"));
  EXPECT_EQ(readRaw("elsewhere/saves/mine.ppt"), " 0  1  2  3  4  5  6  7  8  9 ");
  EXPECT_EQ(namesHere(), (std::set<std::string>{"TESLR.PPT", "elsewhere", "link"}));

  // A link to a save not made yet: the first save makes it there.
  fs::remove("elsewhere/saves/mine.ppt");
  writeDraft(channels, "TESLR.PPT", 1);
  channels.commitDraft(2);
  EXPECT_EQ(readRaw("elsewhere/saves/mine.ppt"), " 0 ");

  // A refused save behind the link is moved aside beside the file itself.
  EXPECT_TRUE(channels.moveAsideIfFree("TESLR.PPT", "TESLR.BAD"));
  EXPECT_EQ(readRaw("elsewhere/saves/TESLR.BAD"), " 0 ");
  EXPECT_TRUE(fs::is_symlink("TESLR.PPT"));
}

TEST_F(RealFilesTest, HandlesDoNotLeakIntoChildProcesses) {
  writeRaw("TESLR.DAT", "1");
  int reading = -1;
  int writing = -1;
  ASSERT_EQ(host.openRead("TESLR.DAT", reading), 0);
  ASSERT_EQ(host.openWrite("TESLR.PPT", writing), 0);
  EXPECT_TRUE(::fcntl(reading, F_GETFD) & FD_CLOEXEC);
  EXPECT_TRUE(::fcntl(writing, F_GETFD) & FD_CLOEXEC);
  EXPECT_FALSE(::fcntl(reading, F_GETFL) & O_NONBLOCK);
  host.close(reading);
  host.close(writing);
}

}  // namespace
}  // namespace tesselor
