// The host terminal's life: start-up (curses or plain), key reading with the
// signals, and the restoration with the echo of the last screen.
#include "console/host/terminal.h"

#include <fcntl.h>
#include <langinfo.h>
#include <unistd.h>

#include <cerrno>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "console/host/screen_echo.h"
#include "console/host/signals.h"
#include "console/host/terminal_capabilities.h"

#define NCURSES_WIDECHAR 1
#include <ncursesw/curses.h>

namespace tesselor::host {
namespace {

constexpr int kFewestColours = 8;

// The terminal to restore from the exit hook (global, like the signal flags).
HostTerminal* gLiveTerminal = nullptr;

void finishLiveTerminal() {
  if (gLiveTerminal) gLiveTerminal->finish();
}

void writeAll(int fd, std::string_view text) {
  while (!text.empty()) {
    const ssize_t n = write(fd, text.data(), text.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    text.remove_prefix(static_cast<std::size_t>(n));
  }
}

// The block glyph needs a UTF-8 locale; the game's own text is plain ASCII.
bool useUtf8Characters() {
  std::setlocale(LC_CTYPE, "");
  if (std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0) return true;
  return std::setlocale(LC_CTYPE, "C.UTF-8") != nullptr;
}

ColourDepth depthOf(int colours) {
  if (colours >= 256) return ColourDepth::k256;
  if (colours >= 16) return ColourDepth::k16;
  return ColourDepth::k8;
}

}  // namespace

HostTerminal::HostTerminal(TextScreen& screen) : screen_(screen), reader_(STDIN_FILENO) {
  wakeFd_ = installSignalHandlers();
  static const bool hookInstalled = std::atexit(finishLiveTerminal) == 0;
  (void)hookInstalled;
  gLiveTerminal = this;
  if (cursesWanted() && terminalColours().value_or(0) >= kFewestColours) startCurses();
  if (!renderer_) startPlain();
  screen_.setWidthCheck(widthCheck());
}

HostTerminal::~HostTerminal() {
  finish();
  screen_.setWidthCheck(nullptr);
  if (gLiveTerminal == this) gLiveTerminal = nullptr;
}

bool HostTerminal::cursesWanted() {
  return isatty(STDIN_FILENO) && isatty(STDOUT_FILENO);
}

std::optional<std::string> HostTerminal::unknownTerminal() {
  if (!cursesWanted() || terminalColours()) return std::nullopt;
  const char* term = std::getenv("TERM");
  return "tesselor: unknown terminal type '" + std::string(term ? term : "") +
         "'; set TERM to your terminal, e.g. xterm-256color";
}

TextScreen::WidthCheck HostTerminal::widthCheck() const {
  return [this](int columns) { return columns != kNarrowWidth || showsColours(); };
}

void HostTerminal::startCurses() {
  const bool unicode = useUtf8Characters();
  tcgetattr(STDIN_FILENO, &savedModes_);
  keepStderrOffScreen();
  curses_ = newterm(nullptr, stdout, stdin);
  if (!curses_) {
    restoreStderr();
    return;
  }
  set_term(curses_);
  growth_.growIfTooSmall(STDOUT_FILENO, {LINES, COLS});
  distrustBackColourErase();
  start_color();
  const bool defaultColours = use_default_colors() == OK;
  // Ctrl-C (and Ctrl-\) stay signals, so a player who reaches for them leaves the
  // way a closed window does: the quilt in play is saved. Ctrl-Z suspends (curses
  // repaints on return). Flow control is off, so Ctrl-S can never freeze the game.
  cbreak();
  stopFlowControl();
  noecho();
  nonl();         // CR stays CR, so a CR LF pair is still one Enter
  typeahead(-1);  // curses must not cut a frame short because keys are waiting
  leaveok(stdscr, TRUE);
  curs_set(0);
  armCrashRestore(crashResetString() + growth_.restoreRequest(), &savedModes_, realStderr_);
  renderer_.emplace(screen_, depthOf(COLORS), unicode, defaultColours);
}

// Curses keeps these modes as the program's own and puts them back after a
// suspend.
void HostTerminal::stopFlowControl() {
  termios modes{};
  if (tcgetattr(STDIN_FILENO, &modes) != 0) return;
  modes.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF);
  tcsetattr(STDIN_FILENO, TCSANOW, &modes);
  def_prog_mode();
}

void HostTerminal::startPlain() {
  plainEcho_ = isatty(STDOUT_FILENO);
  if (!isatty(STDIN_FILENO) || tcgetattr(STDIN_FILENO, &savedModes_) != 0) return;
  // Any key answers "press any key" at once, and nothing typed is echoed.
  termios modes = savedModes_;
  modes.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
  modes.c_cc[VMIN] = 1;
  modes.c_cc[VTIME] = 0;
  if (tcsetattr(STDIN_FILENO, TCSADRAIN, &modes) != 0) return;
  plainModesSet_ = true;
  armCrashRestore({}, &savedModes_, -1);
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

void HostTerminal::present() {
  if (finished_) return;
  const bool resized = takeResize();
  if (renderer_) {
    renderer_->render(resized);
  } else {
    presentPlain();
  }
}

// A terminal without colours still gets to read what the model shows.
void HostTerminal::presentPlain() {
  if (!plainEcho_ || echoedVersion_ == screen_.version()) return;
  writeAll(STDOUT_FILENO, screenEcho(screen_));
  echoedVersion_ = screen_.version();
}

std::optional<std::string> HostTerminal::readKey(bool wait) {
  for (;;) {
    present();
    if (const int signal = interruptSignal()) throw HostInterrupt{signal};
    reader_.readAvailable();
    if (!keysHeld()) {
      if (auto key = reader_.takeKey()) return key;
    }
    if (reader_.ended()) throw HostInterrupt{0};
    if (!wait) return std::nullopt;
    const bool idle = !idleHook_ || idleHook_();
    reader_.waitForInput(wakeFd_, idle ? -1 : static_cast<int>(kIdleRetry.count()));
  }
}

void HostTerminal::pause(std::chrono::milliseconds duration) {
  using Clock = std::chrono::steady_clock;
  const auto end = Clock::now() + duration;
  for (;;) {
    present();
    if (const int signal = interruptSignal()) throw HostInterrupt{signal};
    const auto left = std::chrono::ceil<std::chrono::milliseconds>(end - Clock::now()).count();
    if (left <= 0) return;
    // Keys typed meanwhile are taken into the queue (or dropped when it is
    // full), so the terminal never holds a backlog.
    reader_.waitForInput(wakeFd_, static_cast<int>(left));
    reader_.readAvailable();
  }
}

void HostTerminal::finish() {
  if (finished_) return;
  finished_ = true;
  disarmCrashRestore();
  if (curses_) {
    curs_set(1);
    endwin();
    delscreen(curses_);
    curses_ = nullptr;
    writeAll(STDOUT_FILENO, growth_.restoreRequest(windowSizeOf(STDOUT_FILENO)));
  }
  if (plainModesSet_) tcsetattr(STDIN_FILENO, TCSADRAIN, &savedModes_);
  restoreStderr();
  if (echoScreen_ && echoedVersion_ != screen_.version()) {
    writeAll(STDOUT_FILENO, screenEcho(screen_));
  }
}

}  // namespace tesselor::host
