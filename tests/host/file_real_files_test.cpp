// FileChannels on PosixFileHost, in a fresh temporary directory: real files round
// trip, the failures the real system gives, and odd things under the game's names.
#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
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
#include "console/host/posix_file_host.h"
#include "tests/support/failure_code.h"

namespace tesselor {
namespace {

using tesselor::testing::failureCode;

namespace fs = std::filesystem;

// Exercises file channels against the real file system, with each test working by relative names
// inside its own temporary directory. The fixture enters that directory before a test and leaves
// and deletes it afterwards, so the process-wide current directory is shared state. Raw helpers
// prepare and inspect files without going through the channels under test. Permission cases run in
// a forked child, which passes the failure code back as its exit status.
void writeRaw(const std::string& name, const std::string& content) {
  // The temporary stream is closed at the end of this statement, so the content can be read back
  // right after it.
  std::ofstream(name, std::ios::binary) << content;
}

std::string readRaw(const std::string& name) {
  std::ifstream in(name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

std::set<std::string> namesHere() {
  // A set makes comparisons independent of the order in which the directory is listed.
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(".")) names.insert(entry.path().filename());
  return names;
}

// Root passes every permission check, so a permission case runs in a child process
// that has given root up. Returns the failure code the action raised, 0 for none.
int failureCodeWithoutRoot(const std::function<void(FileChannels&)>& action) {
  constexpr uid_t kNobody = 65534;
  const pid_t child = ::fork();
  if (child == 0) {
    // The user id goes last: once it is given up, the process may no longer change its groups.
    // When the tests do not run as root, nothing needs dropping.
    if (::geteuid() == 0 &&
        (::setgroups(0, nullptr) != 0 || ::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)) {
      ::_exit(255);
    }
    // The child builds its own host and channels, so the fixture's are not used by the action.
    PosixFileHost host;
    FileChannels channels(host);
    ::_exit(failureCode([&] { action(channels); }));
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  // An exit status lies between 0 and 255, so -1 cannot be mistaken for a failure code when the
  // child was killed.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

class RealFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "tesselor-files-XXXXXX").string();
    // mkdtemp replaces the X's in place, so pattern holds the real name only after this call.
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    directory_ = pattern;
    fs::permissions(directory_, fs::perms(0755));  // open to the unprivileged child
    previous_ = fs::current_path();
    fs::current_path(directory_);
  }
  void TearDown() override {
    // The current directory is left before it is removed, and the owner's rights are restored in
    // case a test ended while the directory was read-only.
    fs::current_path(previous_);
    fs::permissions(directory_, fs::perms::owner_all, fs::perm_options::add);
    fs::remove_all(directory_);
  }

  fs::path directory_;
  fs::path previous_;
  // host is declared before channels because channels is built from it, and it is destroyed after
  // it.
  PosixFileHost host;
  FileChannels channels{host};
};

TEST_F(RealFilesTest, ASaveIsWrittenSyncedAndPutInPlaceOfTheOldOne) {
  writeRaw("TESLR.PPT", "old save\r\n");
  channels.openForOutput("TESLR.TMP", 2);
  // A line ends after every 144th number, first at n = 143 and last at n = 2879. The final 120
  // numbers form an unterminated line, which must be read back too.
  for (int n = 0; n < 3000; ++n) channels.writeNumber(2, static_cast<float>(n), n % 144 == 143);
  channels.syncChannel(2);
  channels.closeChannel(2);
  channels.renameFile("TESLR.TMP", "TESLR.PPT");
  channels.removeFile("TESLR.TMP");  // already gone: nothing happens
  // One name left shows that the rename replaced the old save and that no temporary file stayed
  // behind.
  EXPECT_EQ(namesHere(), std::set<std::string>{"TESLR.PPT"});

  channels.openForInput("TESLR.PPT", 1);
  // ASSERT stops at the first wrong number instead of reporting thousands that follow from it.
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
  // Still one file: opening for output found the lower-case name and did not create a second one
  // beside it.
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
  // 300 characters exceed the 255 bytes that common Linux file systems allow in a name.
  const std::string longName(300, 'A');
  const auto nothing = [] {};
  // Nobody holds the other end of this FIFO, so an ordinary blocking open would hang the test
  // instead of failing.
  const auto fifo = [] { ASSERT_EQ(::mkfifo("TESLR.DAT", 0644), 0); };
  const auto directory = [] { fs::create_directory("TESLR.DAT"); };
  const std::vector<RealCase> cases = {
      {"a missing file", nothing, [](FileChannels& c) { c.openForInput("TESLR.DAT", 1); },
       kFileNotFound},
      {"a path to a file that is there",
       [] {
         // The file really exists, so the expected code shows that the path itself is refused, not
         // that the file is missing.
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
         // The case removes the directory it stands in. Creating a file there then fails for want
         // of a directory, which has a different code from a missing input file.
         fs::create_directory("gone");
         fs::current_path("gone");
         fs::remove("../gone");
       },
       [](FileChannels& c) { c.openForOutput("TESLR.PPT", 2); }, kPathNotFound},
  };
  for (const RealCase& c : cases) {
    SCOPED_TRACE(c.what);
    // An earlier case may have left the process in a deleted directory, so the loop returns first
    // and then clears what that case created.
    fs::current_path(directory_);
    for (const auto& entry : fs::directory_iterator(".")) fs::remove_all(entry.path());
    c.setUp();
    EXPECT_EQ(failureCode([&] { c.action(channels); }), c.code);
    // A refused open must leave its channel free, as the following cases use the same two numbers
    // again.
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

  // Creating, renaming and removing need write permission on the directory, whatever the mode of
  // the file itself.
  fs::permissions(directory_, fs::perms(0555));
  EXPECT_EQ(failureCodeWithoutRoot([](FileChannels& c) { c.openForOutput("NEW", 2); }),
            kPermissionDenied);
  EXPECT_EQ(failureCodeWithoutRoot([](FileChannels& c) { c.renameFile("READONLY", "NEW"); }),
            kPermissionDenied);
  EXPECT_EQ(failureCodeWithoutRoot([](FileChannels& c) { c.removeFile("READONLY"); }),
            kPermissionDenied);
  fs::permissions(directory_, fs::perms(0755));
  // The old content shows that the refused open did not empty the file, and that it was neither
  // renamed nor removed.
  EXPECT_EQ(readRaw("READONLY"), "1");
}

TEST_F(RealFilesTest, HandlesDoNotLeakIntoChildProcesses) {
  writeRaw("TESLR.DAT", "1");
  int reading = -1;
  int writing = -1;
  // The host is called directly because the test needs the raw descriptors to query their flags;
  // it must therefore close them itself.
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
