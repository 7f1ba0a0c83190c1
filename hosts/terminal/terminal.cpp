// The host terminal's life: start-up (full screen or plain), key reading with the
// signals, and the restoration with the echo of the last screen.
#include "hosts/terminal/terminal.h"

#include <fcntl.h>
#include <langinfo.h>
#include <poll.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <string_view>
#include <utility>

#include "hosts/terminal/screen_echo.h"
#include "hosts/terminal/signals.h"

namespace tesselor::host {
namespace {

constexpr long kNanosPerSecond = 1'000'000'000L;
// How late the kernel may end a sleep to save wake-ups: the move's frames are
// paced by a 50 ms pause, and its second frame should follow it at once.
constexpr unsigned long kTimerSlackNanos = 1'000;
// What is left of a pause is slept without looking at the keys once this short.
constexpr std::chrono::microseconds kLastSleep{1'000};

// The terminal to restore from the exit hook (global, like the signal flags).
HostTerminal* gLiveTerminal = nullptr;

void finishLiveTerminal() {
  if (gLiveTerminal) gLiveTerminal->finish();
}

// The game's own text is plain ASCII; only the block glyph is not. It goes out
// as UTF-8 only when the player's locale says the terminal reads UTF-8: in an
// 8-bit terminal its bytes would be two C1 controls and a stray character.
// Otherwise the block comes from the terminal's line-drawing set.
bool useUtf8Characters() {
  std::setlocale(LC_CTYPE, "");
  return std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0;
}

// What is left until `end` on the monotonic clock (nothing or less: it has passed).
std::chrono::nanoseconds timeUntil(const timespec& end) {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return std::chrono::nanoseconds((static_cast<long long>(end.tv_sec) - now.tv_sec) *
                                      kNanosPerSecond +
                                  (end.tv_nsec - now.tv_nsec));
}

ColourDepth depthOf(int colours) {
  if (colours >= 256) return ColourDepth::k256;
  if (colours >= 16) return ColourDepth::k16;
  return ColourDepth::k8;
}

}  // namespace

HostTerminal::HostTerminal(TextScreen& screen) : screen_(screen), reader_(STDIN_FILENO) {
  wakeFd_ = installSignalHandlers();
  output_.emplace(wakeFd_);
  prctl(PR_SET_TIMERSLACK, kTimerSlackNanos);
  static const bool hookInstalled = std::atexit(finishLiveTerminal) == 0;
  (void)hookInstalled;
  gLiveTerminal = this;
  if (fullScreenWanted()) startFullScreen();
  if (!renderer_) startPlain();
  screen_.setWidthCheck(widthCheck());
}

HostTerminal::~HostTerminal() {
  finish();
  screen_.setWidthCheck(nullptr);
  if (gLiveTerminal == this) gLiveTerminal = nullptr;
}

bool HostTerminal::fullScreenWanted() {
  return isatty(STDIN_FILENO) && isatty(STDOUT_FILENO);
}

std::optional<std::string> HostTerminal::unknownTerminal() {
  if (!fullScreenWanted() || ControlStrings::load()) return std::nullopt;
  const char* term = std::getenv("TERM");
  return "tesselor: unknown terminal type '" + std::string(term ? term : "") +
         "'; set TERM to your terminal, e.g. xterm-256color";
}

TextScreen::WidthCheck HostTerminal::widthCheck() const {
  return [this](int columns) { return columns != kNarrowWidth || showsColours(); };
}

void HostTerminal::startFullScreen() {
  strings_ = ControlStrings::load();
  if (!strings_ || !strings_->drawsColours() || tcgetattr(STDIN_FILENO, &savedModes_) != 0) {
    strings_.reset();
    return;
  }
  const bool unicode = useUtf8Characters();
  enterStrings_ = strings_->enterFullScreen() + strings_->hideCursor();
  if (!unicode) enterStrings_ += strings_->enableLineDrawing();
  keepStderrOffScreen();
  if (const auto size = windowSizeOf(STDOUT_FILENO))
    growth_.growIfTooSmall(output_->descriptor(), *size);
  enterGameModes();
  renderer_.emplace(screen_, *strings_, depthOf(strings_->colours()), unicode);
}

// Keys arrive one by one without echo. Ctrl-C (and Ctrl-\) stay signals, so a
// player who reaches for them leaves the way a closed window does: the quilt in
// play is saved; Ctrl-Z suspends. Flow control is off, so Ctrl-S can never
// freeze the game; CR stays CR, so a CR LF pair is still one Enter; and a line
// feed written moves straight down, which the renderer counts on.
void HostTerminal::enterGameModes() {
  termios modes = savedModes_;
  modes.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
  modes.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF | ICRNL | INLCR);
  modes.c_oflag &= ~static_cast<tcflag_t>(ONLCR);
  modes.c_cc[VMIN] = 1;
  modes.c_cc[VTIME] = 0;
  tcsetattr(STDIN_FILENO, TCSANOW, &modes);
  pendingOutput_ = enterStrings_;
  restartNeeded_ = true;
  armCrashRestore(strings_->resetForShell(), &savedModes_, realStderr_, output_->descriptor());
  if (const auto asked = growth_.askedSize())
    armCrashWindowRestore(growth_.restoreRequest(), asked->rows, asked->columns);
}

// Attributes off, the cursor shown at the bottom left (where the shell goes on
// on a terminal without a separate full screen), the shell's screen and modes.
// The modes change at once: waiting for the output to drain would wait for ever
// on a terminal that has stopped reading.
void HostTerminal::leaveFullScreen() {
  const ControlStrings& s = *strings_;
  const int bottom = std::max(renderer_->rows(), 1);
  output_->writeLast(s.resetAttributes() + s.moveTo(bottom - 1, 0) + s.showCursor() +
                     s.leaveFullScreen());
  tcsetattr(STDIN_FILENO, TCSANOW, &savedModes_);
}

// Ctrl-Z: the shell gets the terminal as it was before the game, and on the
// return the game takes it again and draws everything afresh.
void HostTerminal::suspend() {
  disarmCrashRestore();
  if (renderer_) {
    leaveFullScreen();
  } else if (plainModesSet_) {
    tcsetattr(STDIN_FILENO, TCSANOW, &savedModes_);
  }
  stopForShell();
  if (renderer_) {
    enterGameModes();
  } else if (plainModesSet_) {
    enterPlainModes();
  }
}

void HostTerminal::startPlain() {
  plainEcho_ = isatty(STDOUT_FILENO);
  if (!isatty(STDIN_FILENO) || tcgetattr(STDIN_FILENO, &savedModes_) != 0) return;
  enterPlainModes();
}

// Any key answers "press any key" at once, and nothing typed is echoed.
void HostTerminal::enterPlainModes() {
  termios modes = savedModes_;
  modes.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
  modes.c_cc[VMIN] = 1;
  modes.c_cc[VTIME] = 0;
  plainModesSet_ = tcsetattr(STDIN_FILENO, TCSANOW, &modes) == 0;
  if (plainModesSet_) armCrashRestore({}, &savedModes_, -1, output_->descriptor());
}

void HostTerminal::keepStderrOffScreen() {
  realStderr_ = fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 3);
  const int nowhere = open("/dev/null", O_WRONLY | O_CLOEXEC);
  if (nowhere < 0) return;
  dup2(nowhere, STDERR_FILENO);
  close(nowhere);
}

void HostTerminal::restoreStderr() {
  if (realStderr_ < 0) return;
  dup2(realStderr_, STDERR_FILENO);
  close(realStderr_);
  realStderr_ = -1;
}

void HostTerminal::setMarks(bool on) {
  if (renderer_) renderer_->setMarks(on);
}

void HostTerminal::present() {
  if (finished_) return;
  if (takeSuspend()) suspend();
  if (renderer_) {
    presentFrame();
  } else {
    finishPause();
    presentPlain();
  }
}

// The frame is encoded before the rest of the pause is slept, so the write is
// all that is left once it ends; a suspend or resize meanwhile draws it afresh,
// and so does the next frame when the terminal has not taken this one.
void HostTerminal::presentFrame() {
  startFrame();
  // Both are taken, whichever is set: a pending resize is this frame's to draw.
  const bool restart = std::exchange(restartNeeded_, false);
  const bool resized = takeResize();
  renderer_->render(restart || resized, frame_);
  finishPause();
  if (restartNeeded_ || takeResize()) {
    restartNeeded_ = false;
    startFrame();
    renderer_->render(true, frame_);
  }
  if (!frame_.empty() && !output_->writeFrame(frame_)) restartNeeded_ = true;
}

// The frame's bytes go into the same string every time, so that drawing a move
// allocates nothing.
void HostTerminal::startFrame() {
  frame_.assign(pendingOutput_);
  pendingOutput_.clear();
}

// A terminal without colours still gets to read what the model shows.
void HostTerminal::presentPlain() {
  if (!plainEcho_ || echoedVersion_ == screen_.version()) return;
  if (output_->writeFrame(screenEcho(screen_))) echoedVersion_ = screen_.version();
}

std::optional<std::string> HostTerminal::readKey(bool wait) {
  for (bool waited = false;; waited = true) {
    present();
    if (const int signal = interruptSignal()) throw HostInterrupt{signal};
    // With nothing held, the wait's own poll is the first look at the input.
    if (waited || !wait || !reader_.holdsNothing()) reader_.readAvailable();
    if (!keysHeld()) {
      if (auto key = reader_.takeKey()) return key;
    }
    if (reader_.ended()) throw HostInterrupt{0};
    if (!wait) return std::nullopt;
    const bool idle = !idleHook_ || idleHook_();
    const auto limit = idle ? std::nullopt : std::optional<std::chrono::nanoseconds>(kIdleRetry);
    if (reader_.waitForInput(wakeFd_, limit)) drainWakePipe();
  }
}

// The pause is timed from the start of its frame's write, so the frames follow
// each other at the pause's own pace.
void HostTerminal::pause(std::chrono::milliseconds duration) {
  finishPause();
  timespec end{};
  clock_gettime(CLOCK_MONOTONIC, &end);
  const long nanos = end.tv_nsec + std::chrono::nanoseconds(duration).count();
  end.tv_sec += nanos / kNanosPerSecond;
  end.tv_nsec = nanos % kNanosPerSecond;
  present();
  if (const int signal = interruptSignal()) throw HostInterrupt{signal};
  pauseEnd_ = end;
}

// The pause is waited out on the keys and the signals' wake pipe, so keys typed
// meanwhile are read into the queue (or dropped once it is full) and the
// terminal never holds a backlog; an interrupt ends the pause, a suspend goes to
// the shell and back. The kernel may end a poll late by a thousandth of its
// timeout (five times that when niced), so the poll stops short of the end by
// the larger share and the last part is slept to the exact end, which a signal
// cuts short too (the absolute end time makes the rest of the sleep exact).
void HostTerminal::finishPause() {
  if (!pauseEnd_) return;
  for (;;) {
    if (const int signal = interruptSignal()) {
      pauseEnd_.reset();
      throw HostInterrupt{signal};
    }
    if (takeSuspend()) suspend();
    const std::chrono::nanoseconds left = timeUntil(*pauseEnd_);
    if (left.count() <= 0) break;
    if (left > kLastSleep) {
      if (reader_.waitForInput(wakeFd_, left - left / 200)) drainWakePipe();
      reader_.readAvailable();
      continue;
    }
    if (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &*pauseEnd_, nullptr) != EINTR) break;
  }
  pauseEnd_.reset();
}

// A game that ends on a screen without waiting for a key (the data-file screen)
// still shows it as every other screen is shown, before the shell's returns.
// No pause is finished and nothing throws: this runs on the way out.
void HostTerminal::drawLastScreen() {
  std::string frame = std::exchange(pendingOutput_, {});
  renderer_->render(std::exchange(restartNeeded_, false), frame);
  if (!frame.empty()) output_->writeLast(frame);
}

void HostTerminal::finish() {
  if (finished_) return;
  finished_ = true;
  disarmCrashRestore();
  if (renderer_) {
    if (echoScreen_) drawLastScreen();
    leaveFullScreen();
    renderer_.reset();
    output_->writeLast(growth_.restoreRequest(windowSizeOf(STDOUT_FILENO)));
  }
  if (plainModesSet_) tcsetattr(STDIN_FILENO, TCSANOW, &savedModes_);
  restoreStderr();
  if (echoScreen_ && echoedVersion_ != screen_.version()) {
    output_->writeLast(screenEcho(screen_));
  }
}

void HostTerminal::sayInShell(std::string_view line) {
  output_->writeLast(std::string(line) + "\n");
}

}  // namespace tesselor::host
