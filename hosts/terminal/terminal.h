// HostTerminal: the real terminal behind the console. It shows the screen model
// (through TerminalRenderer, one write per frame) and delivers the player's keys
// (through KeyReader), and it owns the terminal's life: its terminfo entry, the
// full-screen mode with raw keys, stderr kept off the screen, the signals, the
// suspend to the shell and back, and the restoration on every way out, after
// which the model's last screen is echoed as plain text.
//
// A pause runs on while the game draws its next frame: that frame is encoded
// at once and only its write waits for the end of the pause, as does anything
// else the player could notice (a key read, a tone).
//
// Without a colour terminal on stdin and stdout the full-screen mode is not
// entered: the width check then refuses 40 columns, so the game shows its
// incompatible-display screen in the model, and that screen is written out as
// plain text.
#pragma once

#include <termios.h>
#include <time.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "console/keyboard.h"
#include "console/presenter.h"
#include "console/text_screen.h"
#include "hosts/terminal/control_strings.h"
#include "hosts/terminal/key_reader.h"
#include "hosts/terminal/terminal_output.h"
#include "hosts/terminal/terminal_renderer.h"
#include "hosts/terminal/window_growth.h"

namespace tesselor::host {

class HostTerminal : public Presenter, public KeySource {
 public:
  // Why the game cannot start here, asked before a HostTerminal is made: both
  // ends are terminals, but terminfo knows nothing of $TERM, so nothing could be
  // drawn, not even the incompatible-display screen. The one line to print;
  // nothing when the game can start.
  static std::optional<std::string> unknownTerminal();

  // Takes over the terminal at once and installs widthCheck() on the screen.
  explicit HostTerminal(TextScreen& screen);
  ~HostTerminal() override;
  HostTerminal(const HostTerminal&) = delete;
  HostTerminal& operator=(const HostTerminal&) = delete;

  // Which widths the terminal can show: 80 always, 40 only in full-screen mode.
  TextScreen::WidthCheck widthCheck() const;
  // Whether the full-screen mode runs (a colour terminal on stdin and stdout).
  bool showsColours() const { return renderer_.has_value(); }
  // The colour marks on the quilt squares (full-screen mode only).
  void setMarks(bool on);

  void present() override;
  // Throws HostInterrupt on SIGINT/SIGTERM/SIGHUP and when the input has ended.
  std::optional<std::string> readKey(bool wait) override;

  // Draws the model's last screen, restores the terminal and prints the last
  // screen's text lines (both only when the echo is kept). Runs once; the
  // destructor and an exit hook call it too, so std::exit is covered.
  void finish();
  // Leaves the model's last screen out of what finish() prints: the screen the
  // player left the game on without a quit key (the play screen, say) is no use
  // in the shell.
  void dropScreenEcho() { echoScreen_ = false; }
  // After finish(): one line for the shell, written as boundedly as the rest.
  void sayInShell(std::string_view line);

  // Shows the frame drawn so far and starts a pause of `duration`, which ends
  // before the next frame is written, a key is read or finishPause() returns.
  // SIGINT/SIGTERM/SIGHUP end it early by throwing HostInterrupt: the game must
  // not sit through its pauses after the player has gone. Keys typed meanwhile
  // are read into the queue.
  void pause(std::chrono::milliseconds duration);
  // Waits for the end of the pause in progress, if any.
  void finishPause() override;

  // Called before the game blocks for a key. It returns false while it still has
  // work to finish (a tone sounding before the audio device can be let go); the
  // wait then calls it again every kIdleRetry until it returns true.
  using IdleHook = std::function<bool()>;
  void setIdleHook(IdleHook hook) { idleHook_ = std::move(hook); }
  static constexpr std::chrono::milliseconds kIdleRetry{100};

 private:
  // Both ends are terminals; the game then runs full screen if $TERM has the
  // colours.
  static bool fullScreenWanted();
  void startFullScreen();
  void enterGameModes();
  void leaveFullScreen();
  void suspend();
  void startPlain();
  void enterPlainModes();
  void presentPlain();
  void presentFrame();
  void startFrame();
  void drawLastScreen();
  void keepStderrOffScreen();
  void restoreStderr();
  bool keysHeld() const { return renderer_ && !renderer_->fits(); }

  TextScreen& screen_;
  KeyReader reader_;
  int wakeFd_ = -1;
  std::optional<TerminalOutput> output_;
  std::optional<ControlStrings> strings_;
  std::optional<TerminalRenderer> renderer_;
  std::string enterStrings_;    // what takes the terminal into full screen
  std::string pendingOutput_;   // to go out with the next frame
  std::string frame_;           // the frame being drawn
  bool restartNeeded_ = false;  // the shell had the terminal meanwhile
  std::optional<timespec> pauseEnd_;
  termios savedModes_{};
  bool plainModesSet_ = false;  // stdin put in no-echo mode without full screen
  bool plainEcho_ = false;      // without full screen, present() writes the text to a tty
  std::optional<std::uint64_t> echoedVersion_;
  bool echoScreen_ = true;
  int realStderr_ = -1;
  bool finished_ = false;
  IdleHook idleHook_;
  WindowGrowth growth_;  // a window too small at start is asked to grow
};

}  // namespace tesselor::host
