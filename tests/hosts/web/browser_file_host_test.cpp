// The browser's file host on a store that can refuse: a save reaches the store
// whole in one call or not at all, the folder's other files stay, and a refusal
// is the failure the game names for it.
#include "hosts/web/browser_file_host.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <map>

#include "console/failure.h"
#include "console/file_channels.h"
#include "tests/support/failure_code.h"

namespace tesselor::web {
namespace {

// A store in memory that counts its stores and refuses them with `refusal`.
class MapStore : public FolderStore {
 public:
  std::map<std::string, std::string> files;
  int stores = 0;
  // Zero accepts a store; any other value is the errno that store() returns.
  int refusal = 0;

  // An absent file gives no value, which keeps it distinct from an empty file of size 0.
  std::optional<std::uint64_t> size(const std::string& name) override {
    const auto found = files.find(name);
    if (found == files.end()) return std::nullopt;
    return found->second.size();
  }
  // Errors come back as negative errno values, because a non-negative result is the byte count;
  // store() and remove() return theirs positive.
  long read(const std::string& name, std::uint64_t offset, char* buffer,
            std::size_t size) override {
    const auto found = files.find(name);
    if (found == files.end()) return -ENOENT;
    // The offset is clamped because substr throws when it starts past the end. Reading a 5-byte
    // file at offset 5 or beyond gives an empty part, so the result is 0.
    const std::string part =
        found->second.substr(std::min<std::size_t>(offset, found->second.size()), size);
    part.copy(buffer, part.size());
    return static_cast<long>(part.size());
  }
  int store(const std::string& name, std::string_view bytes) override {
    // Counted before the refusal check, so refused attempts are included.
    ++stores;
    if (refusal != 0) return refusal;
    files[name] = std::string(bytes);
    return 0;
  }
  int remove(const std::string& name) override { return files.erase(name) ? 0 : ENOENT; }
  std::vector<std::string> names() override {
    std::vector<std::string> names;
    for (const auto& [name, bytes] : files) names.push_back(name);
    return names;
  }
};

class BrowserFileHostTest : public ::testing::Test {
 protected:
  // Declaration order matters: members are initialised from top to bottom, and each of the next
  // two is built on the one before it.
  MapStore store;
  BrowserFileHost host{store};
  FileChannels files{host};

  // Runs a whole save on channel 2. The final true ends the line, so "1 2 3" is stored as "1 2
  // 3\r\n".
  void save(std::string_view text) {
    files.openDraftForOutput("TESLR.PPT", 2);
    files.writeText(2, text, true);
    files.commitDraft(2);
  }
};

TEST_F(BrowserFileHostTest, SaveReachesTheStoreWholeInOneCallAndKeepsTheOtherFiles) {
  store.files = {{"TESLR.PPT", "old\r\n"}, {"TESLR.BAD", "kept\r\n"}};
  save("1 2 3");
  EXPECT_EQ(store.stores, 1);
  EXPECT_EQ(store.files, (std::map<std::string, std::string>{{"TESLR.PPT", "1 2 3\r\n"},
                                                             {"TESLR.BAD", "kept\r\n"}}));
  EXPECT_EQ(host.listNames(), (std::vector<std::string>{"TESLR.BAD", "TESLR.PPT"}));
}

// The old save is put back and the refusal set anew in each round, so every errno is tried from
// the same state.
TEST_F(BrowserFileHostTest, RefusedStoreIsTheGamesFailureAndLeavesTheOldSave) {
  struct Case {
    int refusal;
    int failure;
  };
  for (const Case& c : {Case{ENOSPC, kDiskFull}, Case{EACCES, kPermissionDenied},
                        Case{EIO, kPathFileAccessError}}) {
    SCOPED_TRACE(c.refusal);
    store.files = {{"TESLR.PPT", "old\r\n"}};
    store.refusal = c.refusal;
    EXPECT_EQ(testing::failureCode([&] { save("new"); }), c.failure);
    // The failed commit leaves its draft behind; it is dropped here before the next round opens
    // another on channel 2.
    files.discardDraft(2);
    EXPECT_EQ(store.files, (std::map<std::string, std::string>{{"TESLR.PPT", "old\r\n"}}));
    EXPECT_EQ(host.listNames(), (std::vector<std::string>{"TESLR.PPT"})) << "no draft left over";
  }
}

TEST_F(BrowserFileHostTest, ReadsInBlocksAndMovesASaveAsideOnlyToAFreeName) {
  std::string numbers;
  for (int i = 0; i < 3000; ++i) numbers += std::to_string(i) + " ";  // beyond one block
  store.files = {{"TESLR.PPT", numbers}, {"TESLR.BAD", "taken"}};
  files.openForInput("TESLR.PPT", 1);
  EXPECT_EQ(files.fileSize(1), numbers.size());
  float last = -1;
  // The text is 13,890 bytes long. A number split in two at a block boundary would add an extra
  // read, and the 3000th would then fall short of 2999.
  for (int i = 0; i < 3000; ++i) last = files.readNumber(1);
  EXPECT_EQ(last, 2999);
  files.closeChannel(1);
  // The refused move must leave its source in place, or the next one would have nothing to move.
  EXPECT_FALSE(files.moveAsideIfFree("TESLR.PPT", "TESLR.BAD"));
  EXPECT_TRUE(files.moveAsideIfFree("TESLR.PPT", "TESLR2.BAD"));
  EXPECT_EQ(store.files.count("TESLR.PPT"), 0u);
  EXPECT_EQ(store.files["TESLR2.BAD"], numbers);
  EXPECT_EQ(store.files["TESLR.BAD"], "taken");
}

}  // namespace
}  // namespace tesselor::web
