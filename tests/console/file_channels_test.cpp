// FileChannels on in-memory files: the number reader and the line skip, the writer's
// layout, channel misuse, what the machine reports, and matching a name's case.
#include "console/file_channels.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cfloat>
#include <cmath>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "console/failure.h"
#include "tests/support/failure_code.h"
#include "tests/support/memory_file_host.h"

namespace tesselor {
namespace {

using tesselor::testing::failureCode;

// A string of its own, because in a literal such as "\x1a3" the digit after it would be taken into
// the hex escape.
std::string ctrlZ() {
  return std::string(1, '\x1a');
}

// Each test gets a fresh in-memory host and its own channels; the tests set up host.files, act
// through the channels and then look at the host again.
class FileChannelsTest : public ::testing::Test {
 protected:
  // Reads numbers from `data` until the reader says the data has ended.
  std::vector<float> readAll(const std::string& data) {
    // Replaces whatever the host holds under this name, so a test can call readAll again and again
    // with other data.
    host.files["TESLR.DAT"] = data;
    channels.openForInput("TESLR.DAT", 1);
    std::vector<float> values;
    // A failed read throws before push_back runs, so the values are just the numbers read. Any
    // code but the end of the data fails the test and ends the loop, and the cap of 1000 stops a
    // reader that never reports the end.
    for (int code = 0; code == 0 && values.size() < 1000;) {
      code = failureCode([&] { values.push_back(channels.readNumber(1)); });
      EXPECT_TRUE(code == 0 || code == kInputPastEndOfFile) << "code " << code;
    }
    // Frees the channel for the next call, as opening a busy one fails.
    channels.closeChannel(1);
    return values;
  }

  // Declared before the channels, so it is destroyed after them: their destructor still closes
  // files on it.
  MemoryFileHost host;
  FileChannels channels{host};
};

struct ReadCase {
  const char* what;
  std::string data;
  std::vector<float> values;
};

// An item ends at a blank, a comma or a carriage return, and a comma or line end after blanks
// belongs to the item before it. Two separators with nothing between them give a 0, but a line end
// after the last item gives no further number.
TEST_F(FileChannelsTest, ReadsItemsSeparatedByBlanksCommasAndLineEnds) {
  // "1\n2 3" gives 1 and 3 because "1\n2" is one item whose leading number is 1. The long cases
  // sit on the edge of 4096 bytes: 4094 blanks and a 1 leave the CR as the last byte of a block
  // and its LF as the first of the next. An item holds up to 4096 characters, so 4095 zeros and a
  // 7 read as 7, while with 4096 zeros the 7 starts a new item.
  const std::vector<ReadCase> cases = {
      {"a line of three, then one without a line end", "1 2 3\r\n4", {1, 2, 3, 4}},
      {"blanks before a comma", "12 ,13", {12, 13}},
      {"two commas in a row", "12,,13", {12, 0, 13}},
      {"a blank line", "1 2\r\n\r\n3 4\r\n", {1, 2, 0, 3, 4}},
      {"a line end right after a comma", "1 ,\r\n2", {1, 0, 2}},
      {"blanks before the line end", "5   \r\n6", {5, 6}},
      {"blanks and commas mixed", "   1, 2 , 3", {1, 2, 3}},
      {"carriage returns without line feeds", "7\r8 \r9", {7, 8, 9}},
      {"a line feed alone does not end an item", "1\n2 3", {1, 3}},
      {"Ctrl-Z ends the data", "1 2" + ctrlZ() + " 3 4\r\n", {1, 2}},
      {"one empty line", "\r\n", {0}},
      {"nothing at all", "", {}},
      {"only blanks", "    ", {}},
      {"a line end split across two blocks", std::string(4094, ' ') + "1\r\n8", {1, 8}},
      {"Ctrl-Z past the first block", std::string(5000, ' ') + ctrlZ() + "9", {}},
      {"an item of the longest length", std::string(4095, '0') + "7 3", {7, 3}},
      {"an item longer than that ends there", std::string(4096, '0') + "7 3", {0, 7, 3}},
      {"a huge item is many items", std::string(3 * 4096, '0') + ",1", {0, 0, 0, 1}},
  };
  for (const ReadCase& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(readAll(c.data), c.values);
  }
}

TEST_F(FileChannelsTest, ReadsEachItemAsASingleFloat) {
  // Floats of this size are 2 apart, so 16777217 is a tie that goes to the even 16777216. The 1
  // after 250 zeros lifts the value just past the tie, so a reader that dropped late digits or
  // went through a double would give 16777216 here as well.
  const std::string justAboveHalfway = "16777217." + std::string(250, '0') + "1";
  // Values beyond the float range are held to FLT_MAX with their sign, not made infinite, and
  // values too small become 0. The exponent counts together with the digits before the range is
  // judged, so 45 decimal places with E45 give 1. An exponent of twenty nines must not overflow on
  // the way.
  const std::vector<std::pair<std::string, float>> cases = {
      {"1.5D2", 150},
      {"1.5d2", 150},
      {"2.5E-1", 0.25f},
      {"1e3", 1000},
      {".5", 0.5f},
      {"5.", 5},
      {"+7", 7},
      {"-12", -12},
      {"-.5", -0.5f},
      {"000123", 123},
      {"0.1", 0.1f},
      {"3.14159265358979", 3.14159265358979f},
      {"16777217", 16777216},  // halfway: rounds to even
      {justAboveHalfway, 16777218},
      {"0.000000000000000000000000000000000000000000001E45", 1},
      {"1.4E-45", std::numeric_limits<float>::denorm_min()},
      {"1E-50", 0},
      {"1E39", FLT_MAX},
      {"-1E39", -FLT_MAX},
      {"3.4028236E38", FLT_MAX},
      {"1E99999999999999999999", FLT_MAX},
      {"12" + std::string(4094, '0'), FLT_MAX},
      // Items that are not plain numbers: the longest leading number, else 0.
      {"12AB", 12},
      {"1.2.3", 1.2f},
      {"1E", 1},
      {"1E+", 1},
      {"1E5X", 100000},
      {"--1", 0},
      {"ABC", 0},
      {".", 0},
      {"-", 0},
      {"E5", 0},
  };
  for (const auto& [text, value] : cases) {
    // Some items are thousands of characters long, so the trace shows just the start.
    SCOPED_TRACE(text.substr(0, 40));
    // Comparing the whole list also shows that the text was read as one item, with no second
    // number from what follows the leading one.
    EXPECT_EQ(readAll(text), std::vector<float>{value});
  }
  // -0 equals 0 in a comparison, so the table could not tell them apart; the sign bit has to be
  // asked for.
  EXPECT_FALSE(std::signbit(readAll("-0").at(0)));
}

// A type of its own, so that catching it proves the exception came from the check and passed
// through the reader unchanged.
struct Interrupted {};

// No game file comes near a megabyte; a read that goes on past that (a huge file
// under a game name) gives way at each further block to whatever ends the game.
TEST_F(FileChannelsTest, OnlyAReadLongerThanAnyGameFileGivesWay) {
  int checks = 0;
  channels.setLongReadCheck([&] { ++checks; });
  // 900 KB stays below the first megabyte, so the check must not run at all.
  host.files["SMALL"] = std::string(900 * 1024, ' ') + "5";
  channels.openForInput("SMALL", 1);
  EXPECT_EQ(channels.readNumber(1), 5);
  EXPECT_EQ(checks, 0);
  channels.closeChannel(1);

  // Three megabytes of blanks leave two past the first, which at 4096 bytes a block is 512 blocks,
  // hence more than 500 checks.
  host.files["HUGE"] = std::string(3 << 20, ' ') + "6";
  channels.openForInput("HUGE", 1);
  EXPECT_EQ(channels.readNumber(1), 6);
  EXPECT_GT(checks, 500) << "checked at every block past the first megabyte";
  channels.closeChannel(1);

  // The file has no line end, so skipLine would read it to its end if the check did not throw.
  // Channel 1 is left open and closes with the fixture.
  channels.setLongReadCheck([] { throw Interrupted{}; });
  channels.openForInput("HUGE", 1);
  EXPECT_THROW(channels.skipLine(1), Interrupted);
}

// A line ends at a carriage return, together with the line feed after it if there is one. A line
// feed alone is part of the line, so one skip over "a\nb\r\n9" leads to the 9.
TEST_F(FileChannelsTest, SkipLineDropsTheRestOfTheLineWithItsLineEnd) {
  struct SkipCase {
    const char* what;
    std::string data;
    int skips;
    std::optional<float> next;  // none: the data has ended, and another skip fails
  };
  // A last line without a line end can be skipped once without failure; the skip after it is the
  // one that fails. Ctrl-Z ends the data for skips too, so the 5 on the line after it is out of
  // reach.
  const std::vector<SkipCase> cases = {
      {"commas and numbers are not looked at", "skip me, 1 2\r\n7", 1, 7},
      {"a line feed alone does not end a line", "a\nb\r\n9", 1, 9},
      {"a carriage return without a line feed", "a\r5", 1, 5},
      {"empty lines", "\r\n\r\n4", 2, 4},
      {"a line longer than a block", std::string(10000, 'x') + "\r\n3", 1, 3},
      {"a last line without a line end", "last line", 1, std::nullopt},
      {"Ctrl-Z in the middle of a line", "ab" + ctrlZ() + "\r\n5", 1, std::nullopt},
      {"an empty file", "", 0, std::nullopt},
  };
  for (const SkipCase& c : cases) {
    SCOPED_TRACE(c.what);
    host.files["TESLR.DAT"] = c.data;
    channels.openForInput("TESLR.DAT", 1);
    // Outside failureCode, so a skip that fails too early ends the test with its exception.
    for (int skip = 0; skip < c.skips; ++skip) channels.skipLine(1);
    if (c.next) {
      EXPECT_EQ(channels.readNumber(1), *c.next);
    } else {
      EXPECT_EQ(failureCode([&] { channels.skipLine(1); }), kInputPastEndOfFile);
    }
    channels.closeChannel(1);
  }
}

// A copy reads on from where the first reader is, whatever it has read up to, and
// neither reader moves the other.
TEST_F(FileChannelsTest, ACopyReadsOnFromTheFirstReadersPlaceAndLeavesItThere) {
  struct CopyCase {
    const char* what;
    std::string data;
    int read;                   // numbers read on channel 1 before the copy
    std::optional<float> next;  // none: the data has ended for both
  };
  // The 5000 blanks put the 8 beyond the first block, so the copy has to find its place in a later
  // block.
  const std::string longLine = std::string(5000, ' ') + "8 9\r\n";
  const std::vector<CopyCase> cases = {
      {"from the start", "1 2\r\n3", 0, 1},
      {"mid-line", "1 2\r\n3", 1, 2},
      {"at the start of a line", "1 2\r\n3", 2, 3},
      {"past a block", longLine + "7", 2, 7},
      {"at a block's end", std::string(4095, ' ') + "1 2", 1, 2},
      {"at Ctrl-Z", "1 2" + ctrlZ() + "3", 2, std::nullopt},
      {"at the end", "1 2", 2, std::nullopt},
  };
  for (const CopyCase& c : cases) {
    SCOPED_TRACE(c.what);
    host.files["TESLR.DAT"] = c.data;
    channels.openForInput("TESLR.DAT", 1);
    for (int i = 0; i < c.read; ++i) channels.readNumber(1);
    channels.openCopyForInput(1, 2);
    // The copy reads first. If it moved the first reader, channel 1 would be one number further
    // on: in the mid-line case it would give 3 and not 2.
    for (int channel : {2, 1}) {
      if (c.next) {
        EXPECT_EQ(channels.readNumber(channel), *c.next) << "channel " << channel;
      } else {
        EXPECT_EQ(failureCode([&] { channels.readNumber(channel); }), kInputPastEndOfFile);
      }
    }
    channels.closeAll();
    // Closing has to give back the handles of both readers, not just the first one's.
    EXPECT_EQ(host.openCount(), 0);
  }
  // Both channels were closed at the end of the loop, so the channel to copy from is the one at
  // fault.
  EXPECT_EQ(failureCode([&] { channels.openCopyForInput(1, 2); }), kBadFileNameOrNumber)
      << "nothing open to copy";
  host.files["TESLR.DAT"] = "1";
  // Now channel 1 can be copied, and the fault is that channel 2 is busy.
  channels.openForInput("TESLR.DAT", 1);
  channels.openForOutput("OUT", 2);
  EXPECT_EQ(failureCode([&] { channels.openCopyForInput(1, 2); }), kFileAlreadyOpen);
}

// A number is written with a blank or a minus sign before it and a blank after it, so " 7 " and "
// 25 " stand two blanks apart while -3 starts its line at once. Text goes out as it is, without
// quotes or blanks, and an empty text with a line end writes the CR LF alone.
TEST_F(FileChannelsTest, NumbersStandTwoBlanksApartAndLinesEndInCrLf) {
  channels.openForOutput("TESLR.PPT", 2);
  channels.writeNumber(2, 7, false);
  channels.writeNumber(2, 25, false);
  channels.writeNumber(2, 130, true);
  channels.writeNumber(2, -3, false);
  channels.writeText(2, "A,B", false);
  channels.writeText(2, "", true);
  channels.closeChannel(2);
  EXPECT_EQ(host.files["TESLR.PPT"], " 7  25  130 \r\n-3 A,B\r\n");
}

TEST_F(FileChannelsTest, WrittenNumbersReadBackUnchanged) {
  // Fractions, one with no exact float value, and whole numbers of both signs. The 293 values stay
  // below the 1000 at which readAll stops.
  std::vector<float> values = {0, 0.5f, -0.25f, 0.1f, 999, -999, 1234567};
  for (int n = -1000; n <= 1000; n += 7) values.push_back(static_cast<float>(n));
  channels.openForOutput("TESLR.PPT", 2);
  for (std::size_t i = 0; i < values.size(); ++i) {
    // Every twelfth number ends its line. The last line is left open, and the blank after its last
    // number must not read as one more item.
    channels.writeNumber(2, values[i], i % 12 == 11);
  }
  channels.closeChannel(2);
  // readAll adds TESLR.DAT to the host while it holds a reference to the text of TESLR.PPT; a map
  // keeps that reference valid.
  EXPECT_EQ(readAll(host.files["TESLR.PPT"]), values);
}

// The channel is still open when the file is looked at, so a writer that kept its output back
// until closing would fail here.
TEST_F(FileChannelsTest, WritesReachTheFileAsTheyAreMade) {
  channels.openForOutput("TESLR.PPT", 2);
  channels.writeNumber(2, 5, false);
  EXPECT_EQ(host.files["TESLR.PPT"], " 5 ");
}

// Nothing is written before the close, so it is the opening that empties the file.
TEST_F(FileChannelsTest, OpeningForOutputEmptiesTheFile) {
  host.files["TESLR.PPT"] = " 1  2  3 \r\n";
  channels.openForOutput("TESLR.PPT", 2);
  channels.closeChannel(2);
  EXPECT_EQ(host.files["TESLR.PPT"], "");
}

TEST_F(FileChannelsTest, MisusedChannelsRaiseTheirCodes) {
  // Each action runs on a machine of its own with IN, holding "1 2", open for input on channel 1
  // and OUT open for output on channel 2.
  struct MisuseCase {
    const char* what;
    std::function<void(FileChannels&)> action;
    int code;
  };
  // The valid channels are 1 and 2. Cases about a name close their channel first, since a busy
  // channel would raise kFileAlreadyOpen whatever the name. IN holds two numbers, so the third
  // read is the one past the end. A file open on one channel may not be opened for output on the
  // other, however its name is written.
  const std::vector<MisuseCase> cases = {
      {"reading channel 3", [](FileChannels& c) { c.readNumber(3); }, kBadFileNameOrNumber},
      {"reading channel 0", [](FileChannels& c) { c.readNumber(0); }, kBadFileNameOrNumber},
      {"opening channel 3", [](FileChannels& c) { c.openForInput("IN", 3); }, kBadFileNameOrNumber},
      {"closing channel 3", [](FileChannels& c) { c.closeChannel(3); }, kBadFileNameOrNumber},
      {"reading a closed channel",
       [](FileChannels& c) {
         c.closeChannel(1);
         c.readNumber(1);
       },
       kBadFileNameOrNumber},
      {"writing a closed channel",
       [](FileChannels& c) {
         c.closeChannel(2);
         c.writeText(2, "x", false);
       },
       kBadFileNameOrNumber},
      {"an empty name",
       [](FileChannels& c) {
         c.closeChannel(1);
         c.openForInput("", 1);
       },
       kBadFileNameOrNumber},
      {"text on an input channel", [](FileChannels& c) { c.writeText(1, "x", false); },
       kBadFileMode},
      {"a number on an input channel", [](FileChannels& c) { c.writeNumber(1, 1, false); },
       kBadFileMode},
      {"committing an input channel", [](FileChannels& c) { c.commitDraft(1); }, kBadFileMode},
      {"committing a channel that is no draft", [](FileChannels& c) { c.commitDraft(2); },
       kBadFileMode},
      {"reading an output channel", [](FileChannels& c) { c.readNumber(2); }, kInputPastEndOfFile},
      {"skipping on an output channel", [](FileChannels& c) { c.skipLine(2); },
       kInputPastEndOfFile},
      {"reading past the end",
       [](FileChannels& c) {
         c.readNumber(1);
         c.readNumber(1);
         c.readNumber(1);
       },
       kInputPastEndOfFile},
      {"opening a busy input channel", [](FileChannels& c) { c.openForInput("IN", 1); },
       kFileAlreadyOpen},
      {"opening a busy output channel", [](FileChannels& c) { c.openForOutput("NEW", 2); },
       kFileAlreadyOpen},
      {"writing a file open on the other channel",
       [](FileChannels& c) {
         c.closeChannel(2);
         c.openForOutput("IN", 2);
       },
       kFileAlreadyOpen},
      {"writing a file open on the other channel, by another case",
       [](FileChannels& c) {
         c.closeChannel(2);
         c.openForOutput("in", 2);
       },
       kFileAlreadyOpen},
  };
  for (const MisuseCase& c : cases) {
    SCOPED_TRACE(c.what);
    // A new host for each case, as some actions close channels and would change what the next case
    // starts from.
    MemoryFileHost files;
    files.files["IN"] = "1 2";
    FileChannels fileChannels(files);
    fileChannels.openForInput("IN", 1);
    fileChannels.openForOutput("OUT", 2);
    EXPECT_EQ(failureCode([&] { c.action(fileChannels); }), c.code);
  }
}

TEST_F(FileChannelsTest, ClosingIsQuietAndLeavesNoHandleOpen) {
  host.files["IN"] = "1";
  {
    // Leaves the block with both channels open, so the destructor alone has to close them.
    FileChannels scoped(host);
    scoped.openForInput("IN", 1);
    scoped.openForOutput("OUT", 2);
  }
  EXPECT_EQ(host.openCount(), 0) << "the destructor closes what is open";

  channels.openForInput("IN", 1);
  channels.openForOutput("OUT", 2);
  EXPECT_TRUE(channels.isOpen(1) && channels.isOpen(2));
  channels.closeAll();
  // isOpen answers false for a channel number that does not exist, where reading, opening and
  // closing raise a code.
  EXPECT_FALSE(channels.isOpen(1) || channels.isOpen(2) || channels.isOpen(3));
  EXPECT_EQ(host.openCount(), 0);
  // Closing a channel that is already closed does nothing, so cleanup code can close without
  // asking first.
  EXPECT_NO_THROW(channels.closeChannel(1));
  EXPECT_NO_THROW(channels.closeAll());
  channels.openForInput("IN", 1);  // free again after closing
  EXPECT_EQ(channels.readNumber(1), 1);
}

// The same error can mean different things by direction: opening for output creates a missing
// file, so ENOENT there is reported as a missing path and not as a missing file. Errors without a
// code of their own, such as EIO, become kPathFileAccessError.
TEST_F(FileChannelsTest, WhatTheMachineReportsBecomesAFailureCode) {
  struct ErrorCase {
    int error;
    int onInput;
    int onOutput;
  };
  const std::vector<ErrorCase> cases = {
      {ENOENT, kFileNotFound, kPathNotFound},
      {ENOTDIR, kPathNotFound, kPathNotFound},
      {EACCES, kPermissionDenied, kPermissionDenied},
      {EPERM, kPermissionDenied, kPermissionDenied},
      {EROFS, kPermissionDenied, kPermissionDenied},
      {ENOSPC, kDiskFull, kDiskFull},
      {EDQUOT, kDiskFull, kDiskFull},
      {EFBIG, kDiskFull, kDiskFull},
      {EMFILE, kTooManyFiles, kTooManyFiles},
      {ENFILE, kTooManyFiles, kTooManyFiles},
      {ENAMETOOLONG, kBadFileName, kBadFileName},
      {EILSEQ, kBadFileName, kBadFileName},
      {EIO, kPathFileAccessError, kPathFileAccessError},
      {EISDIR, kPathFileAccessError, kPathFileAccessError},
      {ENXIO, kPathFileAccessError, kPathFileAccessError},
  };
  for (const ErrorCase& c : cases) {
    SCOPED_TRACE(c.error);
    MemoryFileHost files;
    // The file exists, so the failure can come from nothing but the error set for it.
    files.files["F"] = "1";
    files.failOpen("F", c.error);
    FileChannels fileChannels(files);
    EXPECT_EQ(failureCode([&] { fileChannels.openForInput("F", 1); }), c.onInput);
    EXPECT_EQ(failureCode([&] { fileChannels.openForOutput("F", 2); }), c.onOutput);
    // A failed open must leave its channel free and no handle behind, or the next open would find
    // the channel busy.
    EXPECT_FALSE(fileChannels.isOpen(1) || fileChannels.isOpen(2));
    EXPECT_EQ(files.openCount(), 0);
  }
}

TEST_F(FileChannelsTest, NamesNeverLeaveTheCurrentDirectory) {
  // A slash anywhere, the two dot names and a NUL inside the name are refused. The length 9 is
  // given because the constructor would otherwise stop at the NUL and make the plain name TESLR.
  const std::vector<std::string> names = {"A/B", "/etc/passwd", "../TESLR.DAT",
                                          "..",  ".",           std::string("TESLR\0DAT", 9)};
  // Gives the moves a real file to work on, so that the other name is what they are refused for.
  host.files["TESLR.TMP"] = "1";
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    EXPECT_EQ(failureCode([&] { channels.openForInput(name, 1); }), kBadFileName);
    EXPECT_EQ(failureCode([&] { channels.openForOutput(name, 2); }), kBadFileName);
    EXPECT_EQ(failureCode([&] { channels.openDraftForOutput(name, 2); }), kBadFileName);
    EXPECT_EQ(failureCode([&] { channels.moveAsideIfFree("TESLR.TMP", name); }), kBadFileName);
    // None of these names is a file here, and moving a missing file counts as done, so the name
    // has to be judged before the file is looked for.
    EXPECT_EQ(failureCode([&] { channels.moveAsideIfFree(name, "TESLR.TMP"); }), kBadFileName);
  }
  EXPECT_EQ(host.files.size(), 1u) << "nothing was created, moved or removed";
}

TEST_F(FileChannelsTest, AFullDiskFailsTheWriteThatMeetsIt) {
  // The file takes 5 bytes: " 12 " uses 4, so one character of "3456" still goes in and the rest
  // fails.
  host.failWritesAfter("TESLR.PPT", 5);
  channels.openForOutput("TESLR.PPT", 2);
  channels.writeNumber(2, 12, false);
  EXPECT_EQ(failureCode([&] { channels.writeText(2, "3456", false); }), kDiskFull);
  EXPECT_EQ(host.files["TESLR.PPT"], " 12 3") << "what was written stays written";
  // The disk stays full, so later writes fail as well, and the channel stays open until the caller
  // closes it.
  EXPECT_EQ(failureCode([&] { channels.writeNumber(2, 1, true); }), kDiskFull);
  EXPECT_TRUE(channels.isOpen(2));
}

TEST_F(FileChannelsTest, WriteAndSyncErrorsBecomeFailureCodes) {
  const std::vector<std::pair<int, int>> cases = {
      {ENOSPC, kDiskFull}, {EDQUOT, kDiskFull}, {EFBIG, kDiskFull}, {EIO, kPathFileAccessError}};
  for (const auto& [error, code] : cases) {
    SCOPED_TRACE(error);
    MemoryFileHost files;
    FileChannels fileChannels(files);
    // No byte is taken at all, so the code follows the error reported; a write taken in part is a
    // different case, tested below.
    files.failWritesAfter("W", 0, error);
    // S~1 is the name the draft of S gets while no other file has it. The error is set before the
    // draft exists.
    files.failSync("S~1", error);
    fileChannels.openForOutput("W", 1);
    fileChannels.openDraftForOutput("S", 2);
    EXPECT_EQ(failureCode([&] { fileChannels.writeText(1, "x", false); }), code);
    EXPECT_EQ(failureCode([&] { fileChannels.commitDraft(2); }), code);
    // The sync comes before the rename, so a draft that may not have reached the disk does not
    // appear under the real name.
    EXPECT_EQ(files.files.count("S"), 0u);
    EXPECT_EQ(files.files.count("S~1"), 0u) << "a draft that failed is gone";
  }
}

// Whatever the machine says about a write that it took only in part, the disk is full.
TEST_F(FileChannelsTest, AWriteTakenInPartIsADiskFull) {
  // EIO is the telling case: with nothing taken it gives kPathFileAccessError, but with 3 of the 5
  // bytes taken it has to give kDiskFull.
  for (int error : {EIO, EFBIG, ENOSPC}) {
    SCOPED_TRACE(error);
    MemoryFileHost files;
    FileChannels fileChannels(files);
    files.failWritesAfter("W", 3, error);
    fileChannels.openForOutput("W", 2);
    EXPECT_EQ(failureCode([&] { fileChannels.writeText(2, "12345", false); }), kDiskFull);
    EXPECT_EQ(files.files["W"], "123");
  }
}

// A machine that takes at most two bytes a call, as a real one may.
class StallingHost : public MemoryFileHost {
 public:
  int write(int handle, const char* data, std::size_t size, std::size_t& written) override {
    // Reports through written how much was taken, so a caller has to go on with the rest until all
    // of it is out.
    if (size <= 2) return MemoryFileHost::write(handle, data, size, written);
    return MemoryFileHost::write(handle, data, 2, written);
  }
};

TEST_F(FileChannelsTest, AWriteThatStopsShortIsADiskFull) {
  StallingHost stalling;
  FileChannels fileChannels(stalling);
  fileChannels.openForOutput("TESLR.PPT", 2);
  fileChannels.writeText(2, "ab", false);
  // The 3 bytes count from here, not from the start of the file: "cd" goes in one call, "e" in the
  // next, and then a call takes 0 bytes with error 0. The writer has to treat that as a failure,
  // since trying again would go on for ever.
  stalling.failWritesAfter("TESLR.PPT", 3, 0);  // then accepts nothing and reports nothing
  EXPECT_EQ(failureCode([&] { fileChannels.writeText(2, "cdefg", false); }), kDiskFull);
  EXPECT_EQ(stalling.files["TESLR.PPT"], "abcde");
}

// A machine that reports lost writes only when the file is closed.
class LateErrorHost : public MemoryFileHost {
 public:
  int close(int handle) override {
    // The file really closes before the error is returned, so openCount shows whether close was
    // called for each handle.
    MemoryFileHost::close(handle);
    return ENOSPC;
  }
};

TEST_F(FileChannelsTest, AnErrorOnCloseFailsOnlyAWritingChannel) {
  LateErrorHost late;
  late.files["IN"] = "1";
  FileChannels fileChannels(late);
  fileChannels.openForInput("IN", 1);
  // Nothing can be lost by closing a file that was read, so the error is dropped.
  EXPECT_EQ(failureCode([&] { fileChannels.closeChannel(1); }), 0);
  fileChannels.openForOutput("A", 1);
  fileChannels.openForOutput("B", 2);
  // Both closes fail. The first failure must not keep the second channel from closing, and it is
  // reported once both are done.
  EXPECT_EQ(failureCode([&] { fileChannels.closeAll(); }), kDiskFull);
  EXPECT_FALSE(fileChannels.isOpen(1) || fileChannels.isOpen(2)) << "both closed all the same";
  EXPECT_EQ(late.openCount(), 0);
}

TEST_F(FileChannelsTest, ReadAndRenameErrorsBecomeFailureCodes) {
  host.files["IN"] = "1 2";
  host.failReads("IN", EIO);
  // Opening succeeds; the error is met at the read, and channel 1 stays open for the rest of the
  // test.
  channels.openForInput("IN", 1);
  EXPECT_EQ(failureCode([&] { channels.readNumber(1); }), kPathFileAccessError);

  host.failRename(EACCES);
  // A draft of IN may be opened while channel 1 reads IN, because it is written under a name of
  // its own.
  channels.openDraftForOutput("IN", 2);
  EXPECT_EQ(failureCode([&] { channels.commitDraft(2); }), kPermissionDenied);
  EXPECT_EQ(failureCode([&] { channels.moveAsideIfFree("IN", "OUT"); }), kPermissionDenied);
  // After both failed renames IN is unchanged, OUT was not made and the draft has been removed.
  EXPECT_EQ(host.files, (std::map<std::string, std::string>{{"IN", "1 2"}}));
}

TEST_F(FileChannelsTest, ANameIsFoundWhateverItsCase) {
  host.files["teslr.dat"] = "5";
  channels.openForInput("TESLR.DAT", 1);
  EXPECT_EQ(channels.readNumber(1), 5);
  channels.closeChannel(1);

  host.files["TESLR.DAT"] = "1";
  channels.openForInput("TESLR.DAT", 1);
  EXPECT_EQ(channels.readNumber(1), 1) << "the exact name comes first";
  channels.closeChannel(1);

  host.files.clear();
  EXPECT_EQ(failureCode([&] { channels.openForInput("TESLR.DAT", 1); }), kFileNotFound);
}

// Both ways of saving write to the file found under another case and keep its spelling; otherwise
// teslr.ppt and TESLR.PPT would stand side by side, one of them out of date.
TEST_F(FileChannelsTest, ASaveReplacesThePlayersFileWhateverItsCase) {
  host.files["teslr.ppt"] = "old";
  channels.openForOutput("TESLR.PPT", 2);
  channels.writeNumber(2, 1, true);
  channels.closeChannel(2);
  EXPECT_EQ(host.files, (std::map<std::string, std::string>{{"teslr.ppt", " 1 \r\n"}}));

  channels.openDraftForOutput("TESLR.PPT", 2);
  channels.writeText(2, "new", false);
  channels.commitDraft(2);
  EXPECT_EQ(host.files, (std::map<std::string, std::string>{{"teslr.ppt", "new"}}));
}

// A draft has a name of its own: the player's files, whatever their names, are
// neither written nor removed, and discarding takes away only the draft itself.
TEST_F(FileChannelsTest, ADraftNeverTouchesAFileThatWasThere) {
  // The first two draft names are taken, the second by a name in another case, so the draft has to
  // pass over both.
  const std::map<std::string, std::string> players = {
      {"TESLR.PPT", "old"}, {"TESLR.PPT~1", "mine"}, {"teslr.ppt~2", "also mine"}};
  host.files = players;
  channels.openDraftForOutput("TESLR.PPT", 2);
  channels.writeText(2, "draft", false);
  // One file more than before: the draft is a file of its own and has not taken the place of
  // another.
  EXPECT_EQ(host.files.size(), players.size() + 1);
  channels.discardDraft(2);
  EXPECT_FALSE(channels.isOpen(2));
  // The whole map is compared, so a changed text would show as well as a missing or added file.
  EXPECT_EQ(host.files, players);
  // The channel is free by now, and discarding again does nothing.
  EXPECT_NO_THROW(channels.discardDraft(2));

  channels.openDraftForOutput("TESLR.PPT", 2);
  channels.writeText(2, "new", false);
  channels.commitDraft(2);
  // A commit changes the one file it was opened for; the two with draft-like names keep their
  // texts.
  std::map<std::string, std::string> expected = players;
  expected["TESLR.PPT"] = "new";
  EXPECT_EQ(host.files, expected);
}

// False means that the new name is taken and nothing was moved, so a caller can try another. True
// means that the old name is free now, whether a file was moved or there was none to move.
TEST_F(FileChannelsTest, MovingAsideNeverReplacesAFile) {
  host.files = {{"teslr.ppt", "refused"}, {"TESLR.BAD", "kept before"}};
  EXPECT_FALSE(channels.moveAsideIfFree("TESLR.PPT", "TESLR.BAD"));
  EXPECT_TRUE(channels.moveAsideIfFree("TESLR.PPT", "TESLR2.BAD"));
  EXPECT_EQ(host.files, (std::map<std::string, std::string>{{"TESLR.BAD", "kept before"},
                                                            {"TESLR2.BAD", "refused"}}));
  EXPECT_TRUE(channels.moveAsideIfFree("TESLR.PPT", "TESLR3.BAD")) << "nothing left to move";
  EXPECT_EQ(host.files.size(), 2u);
}

TEST_F(FileChannelsTest, MovingAsideTakesTheFirstFreeNameOrFailsWithNoneFree) {
  host.files = {{"TESLR.PPT", "refused"}, {"A", "a"}, {"C", "c"}};
  // Numbers count from 1, so 1, 2 and 3 give A, B and C.
  const auto letter = [](int number) {
    return std::string(1, static_cast<char>('A' + number - 1));
  };
  // A is taken and B is free, so the file goes to B and the search ends there.
  channels.moveAsideToFirstFree("TESLR.PPT", 3, letter);
  EXPECT_EQ(host.files,
            (std::map<std::string, std::string>{{"A", "a"}, {"B", "refused"}, {"C", "c"}}));
  host.files = {{"TESLR.PPT", "refused"}, {"A", "a"}, {"B", "b"}};
  // With a limit of 2 both names are taken. C would be free but is not tried, and the file stays
  // where it was.
  EXPECT_EQ(failureCode([&] { channels.moveAsideToFirstFree("TESLR.PPT", 2, letter); }),
            kPathFileAccessError);
  EXPECT_EQ(host.files,
            (std::map<std::string, std::string>{{"TESLR.PPT", "refused"}, {"A", "a"}, {"B", "b"}}));
}

// Whether a file is busy goes by the file itself and not by the name it was opened under, in both
// directions: a new file under the old name is free, and the old file under a new name is not.
TEST_F(FileChannelsTest, AChannelKeepsTheFileItOpenedAcrossARename) {
  host.files["TESLR.PPT"] = "1 2";
  channels.openForInput("TESLR.PPT", 1);
  channels.openDraftForOutput("TESLR.PPT", 2);
  channels.commitDraft(2);
  // Channel 1 now holds a file that no longer has a name, so the new one is free.
  EXPECT_NO_THROW(channels.openForOutput("TESLR.PPT", 2));
  channels.closeAll();

  channels.openForInput("TESLR.PPT", 1);
  channels.moveAsideIfFree("TESLR.PPT", "MOVED");
  // Channel 1 is still reading the file now called MOVED, and opening it for output would empty it
  // under the reader.
  EXPECT_EQ(failureCode([&] { channels.openForOutput("MOVED", 2); }), kFileAlreadyOpen);
}

}  // namespace
}  // namespace tesselor
