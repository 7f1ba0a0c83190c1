// HostTerminal: the real terminal behind the console. It shows the screen model
// (through CursesRenderer) and delivers the player's keys (through KeyReader),
// and it owns the terminal's life: curses on the controlling terminal, raw
// keys, stderr kept off the screen, the signals, and the restoration on every
// way out, after which the model's last screen is echoed as plain text.
//
// Without a colour terminal on stdin and stdout curses is not started: the
// width check then refuses 40 columns, so the game shows its incompatible-display
// screen in the model, and that screen is written out as plain text.
#pragma once

#include <termios.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "console/host/curses_renderer.h"
#include "console/host/key_reader.h"
#include "console/host/window_growth.h"
#include "console/keyboard.h"
#include "console/presenter.h"
#include "console/text_screen.h"

struct screen;

namespace tesselor::host {

class HostTerminal : public Presenter, public KeySource {
 public:
  // Why the game cannot start here, asked before a HostTerminal is made: curses
  // would run, but terminfo knows nothing of $TERM, so nothing could be drawn,
  // not even the incompatible-display screen. The one line to print; nothing
  // when the game can start.
  static std::optional<std::string> unknownTerminal();

  // Takes over the terminal at once and installs widthCheck() on the screen.
  explicit HostTerminal(TextScreen& screen);
  ~HostTerminal() override;
  HostTerminal(const HostTerminal&) = delete;
  HostTerminal& operator=(const HostTerminal&) = delete;

  // Which widths the terminal can show: 80 always, 40 only with curses running.
  TextScreen::WidthCheck widthCheck() const;
  // Whether curses runs (a colour terminal on stdin and stdout).
  bool showsColours() const { return renderer_.has_value(); }

  void present() override;
  // Throws HostInterrupt on SIGINT/SIGTERM/SIGHUP and when the input has ended.
  std::optional<std::string> readKey(bool wait) override;

  // Restores the terminal and prints the model's last screen. Runs once; the
  // destructor and an exit hook call it too, so std::exit is covered.
  void finish();
  // Leaves the model's last screen out of what finish() prints: the screen the
  // player left the game on without a quit key (the play screen, say) is no use
  // in the shell.
  void dropScreenEcho() { echoScreen_ = false; }

  // Sleeps for a pause, ended early only by SIGINT/SIGTERM/SIGHUP, which throw
  // HostInterrupt at once: the game must not sit through its pauses after the
  // player has gone. A resize meanwhile repaints; keys typed meanwhile are read
  // into the queue.
  void pause(std::chrono::milliseconds duration);

  // Called before the game blocks for a key. It returns false while it still has
  // work to finish (a tone sounding before the audio device can be let go); the
  // wait then calls it again every kIdleRetry until it returns true.
  using IdleHook = std::function<bool()>;
  void setIdleHook(IdleHook hook) { idleHook_ = std::move(hook); }
  static constexpr std::chrono::milliseconds kIdleRetry{100};

 private:
  // Both ends are terminals; curses then runs if $TERM has the colours.
  static bool cursesWanted();
  void startCurses();
  void startPlain();
  void stopFlowControl();
  void presentPlain();
  void keepStderrOffScreen();
  void restoreStderr();
  bool keysHeld() const { return renderer_ && !renderer_->fits(); }

  TextScreen& screen_;
  KeyReader reader_;
  int wakeFd_ = -1;
  ::screen* curses_ = nullptr;
  std::optional<CursesRenderer> renderer_;
  termios savedModes_{};
  bool plainModesSet_ = false;  // stdin put in no-echo mode without curses
  bool plainEcho_ = false;      // without curses, present() writes the text to a tty
  std::optional<std::uint64_t> echoedVersion_;
  bool echoScreen_ = true;
  int realStderr_ = -1;
  bool finished_ = false;
  IdleHook idleHook_;
  WindowGrowth growth_;  // a window too small at start is asked to grow
};

}  // namespace tesselor::host
