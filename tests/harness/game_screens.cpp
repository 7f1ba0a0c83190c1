// Waiting for the game's screens.
#include "tests/harness/game_screens.h"

namespace tesselor::e2e {

namespace {

// The game holds a keyboard buffer's worth of keys typed ahead (16) and drops the
// rest, so moves go in handfuls of half that, each once the game has gone quiet
// after the one before: even a quiet that comes early (a slow machine) leaves
// room for the next handful.
constexpr std::size_t kKeysTypedAhead = 8;
// Longer than the pause inside a move.
constexpr std::chrono::milliseconds kMovesDone{200};

}  // namespace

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

void play(TerminalSession& session, const std::vector<Direction>& moves) {
  for (std::size_t i = 0; i < moves.size(); ++i) {
    if (i > 0 && i % kKeysTypedAhead == 0) session.waitForQuiet(kMovesDone);
    session.press(arrowFor(moves[i]));
  }
}

}  // namespace tesselor::e2e
