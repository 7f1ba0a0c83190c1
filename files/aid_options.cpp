// Reading and writing TESLR.CFG.
#include "files/aid_options.h"

#include "console/failure.h"

namespace tesselor {

namespace {

constexpr std::string_view kHintsLine = "hints: 1 on, 0 off (tesselor --hints, --no-hints)";
constexpr std::string_view kMarksLine = "marks: 1 on, 0 off (tesselor --marks, --no-marks)";

// Only a plain 1 turns an aid on: anything else a hand or a fault left there is off.
bool readSwitch(FileChannels& files, int channel) {
  const bool on = files.readNumber(channel) == 1;
  files.skipLine(channel);
  return on;
}

void writeSwitch(FileChannels& files, int channel, bool on, std::string_view words) {
  files.writeNumber(channel, on ? 1.0f : 0.0f, false);
  files.writeText(channel, words, true);
}

}  // namespace

AidOptions readAidOptions(FileChannels& files, int channel) {
  AidOptions options;
  try {
    files.openForInput(kOptionsName, channel);
    options.hints = readSwitch(files, channel);
    options.marks = readSwitch(files, channel);
  } catch (const RuntimeFailure&) {
    // What was read before the failure stands; the rest stays off.
  }
  try {
    files.closeChannel(channel);
  } catch (const RuntimeFailure&) {
  }
  return options;
}

void writeAidOptions(FileChannels& files, int channel, const AidOptions& options) {
  try {
    files.openDraftForOutput(kOptionsName, channel);
    writeSwitch(files, channel, options.hints, kHintsLine);
    writeSwitch(files, channel, options.marks, kMarksLine);
    files.commitDraft(channel);
  } catch (const RuntimeFailure&) {
    files.discardDraft(channel);
    throw;
  }
}

}  // namespace tesselor
