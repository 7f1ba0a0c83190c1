// The program in the browser: the same game flow on the web host's console
// (canvas, page keys, WebAudio, browser timers, the game folder the page chose).
// The page calls tesselor_run for every game, so "Play again" starts a fresh
// program with a fresh console.
#include <emscripten.h>

#include <string>

#include "console/console.h"
#include "console/file_channels.h"
#include "console/keyboard.h"
#include "console/speaker.h"
#include "console/text_screen.h"
#include "console/timing.h"
#include "files/records_file.h"
#include "game/flow.h"
#include "game/records_table.h"
#include "hosts/web/browser.h"
#include "hosts/web/browser_clock.h"
#include "hosts/web/browser_file_host.h"
#include "hosts/web/browser_keys.h"
#include "hosts/web/canvas_presenter.h"
#include "hosts/web/folder_store.h"
#include "hosts/web/page_folder_store.h"
#include "hosts/web/page_life.h"
#include "hosts/web/web_audio_sink.h"

namespace {

// Added to the exit status when the game ended on its data-file screen, so the
// page offers the shipped quilts next rather than the same file again.
constexpr int kQuiltDataRefused = 256;
constexpr std::string_view kBrowserCredit = "A quilt puzzle for the browser";

bool endedOnDataFile(const tesselor::GameFlow& flow, int status) {
  return status == tesselor::kExitDataFileMissing && !flow.leftWithoutQuitKey() && !flow.lastSave();
}

// The records the panel shows at the start. A new player has none: the file is
// looked for first, since opening a missing one fails by a C++ exception, which
// the web program throws through the page's script, at a cost of milliseconds
// before the first frame. The page keeps the game's files under their own names.
tesselor::Records recordsAtStart(tesselor::web::FolderStore& folder, tesselor::FileChannels& files) {
  if (!folder.size(std::string(tesselor::kRecordsName))) return {};
  return tesselor::readRecords(files, tesselor::kProgressOutput).records;
}

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE int tesselor_run() {
  using namespace tesselor;
  TextScreen screen(80);
  web::CanvasPresenter presenter(screen);
  web::WebAudioSink sink;
  web::BrowserClock clock;
  Speaker speaker(sink, clock, presenter);
  Pauses pauses(presenter, web::browserSleep);
  web::BrowserKeys keys(presenter);
  Keyboard keyboard(keys);
  RandomSource random;
  web::PageFolderStore folder;
  web::BrowserFileHost fileHost(folder);
  FileChannels files(fileHost);
  Console console{
      screen,        keyboard, speaker, pauses, random, files, web::browserSecondsSinceMidnight,
      kBrowserCredit};
  GameFlow flow(console);
  // The page's aids: its Hints toggle, and its records panel kept up to date.
  flow.aids().askHintsOf([] { return tesselor_hints_on() != 0; });
  auto showRecords = [](const Records& records) {
    tesselor_show_records(recordsTable(records).c_str());
  };
  flow.aids().watchRecords(showRecords);
  showRecords(recordsAtStart(folder, files));
  web::setKeeper([&flow] { flow.keepWithoutLeaving(); });
  const int status = flow.run();
  web::setKeeper(nullptr);
  presenter.presentLast();
  return endedOnDataFile(flow, status) ? status + kQuiltDataRefused : status;
}
