// Waiting for the game's screens.
#include "game_screens.h"

namespace tesselor::e2e {

// Recognises the game's screens by exact text at fixed cells of the model screen, and moves the
// game between them. startPlaying passes the title first and then waits for the play screen, while
// quitAndLeave expects a game already in play. A wait that fails makes these steps return false.
bool showsText(const TerminalSession& session, int row, int column, std::string_view text,
               int width) {
  return session.model(width).text(row, column, static_cast<int>(text.size())) == text;
}

bool titleWaiting(const TerminalSession& session) {
  return showsText(session, 24, 5, kTitleKeyPrompt) && showsText(session, 19, 18, kVersionMark);
}

bool playReady(const TerminalSession& session) {
  return showsText(session, 1, 1, kStatusLabel.substr(0, 8)) &&
         showsText(session, 25, 1, kExitInstruction);
}

bool quiltPromptShown(const TerminalSession& session) {
  return showsText(session, 25, 1, kNextQuiltPrompt);
}

bool passTitle(TerminalSession& session) {
  if (!session.waitFor([&] { return titleWaiting(session); })) return false;
  session.type(" ");
  return true;
}

bool startPlaying(TerminalSession& session) {
  return passTitle(session) && session.waitFor([&] { return playReady(session); });
}

// True means that the program ended, whatever its exit code. The space is held back until the exit
// prompt shows.
bool quitAndLeave(TerminalSession& session) {
  session.type("q");
  if (!session.waitFor([&] { return showsText(session, 18, 8, kExitPrompt); })) return false;
  session.type(" ");
  return session.waitForExit().has_value();
}

ArrowKey arrowFor(Direction direction) {
  switch (direction) {
    case Direction::Up:
      return ArrowKey::Up;
    case Direction::Down:
      return ArrowKey::Down;
    case Direction::Left:
      return ArrowKey::Left;
    case Direction::Right:
      break;
  }
  return ArrowKey::Right;
}

// Sends the keys back to back without looking at the screen, so the caller has to wait for the
// result.
void play(TerminalSession& session, const std::vector<Direction>& moves) {
  for (Direction direction : moves) session.press(arrowFor(direction));
}

}  // namespace tesselor::e2e
