// What the tests know of the game's screens: its own texts, the moments worth
// waiting for (the title's wait for a key, the start of play), and the moves as
// arrow keys.
#pragma once

#include <string_view>
#include <vector>

#include "rules/board.h"
#include "tests/harness/terminal_session.h"

namespace tesselor::e2e {

inline constexpr std::string_view kStatusLabel = " QUILT #:    POINTS:    TOTAL SCORE:    ";
inline constexpr std::string_view kMoveInstruction = "   USE ARROW KEYS TO MOVE OPEN PATCH    ";
inline constexpr std::string_view kExitInstruction = "     PRESS Q OR [ESC] TO SAVE/EXIT      ";
inline constexpr std::string_view kNextQuiltPrompt = "  PRESS ENTER (RETURN) FOR NEXT QUILT  ";
inline constexpr std::string_view kTitleHint = "Read TESLR.DOC for instructions";
inline constexpr std::string_view kTitleKeyPrompt = "   Press any key to continue";
inline constexpr std::string_view kVersionMark = "V1.0";
inline constexpr std::string_view kSavedText = "Your game has been saved..";
inline constexpr std::string_view kExitPrompt = "Press any key to goto DOS...";
inline constexpr std::string_view kDataFileMessage = "TESLR.DAT FILE NOT FOUND";
inline constexpr std::string_view kEnlargeNotice = "Please enlarge the terminal to 40 x 25";
inline constexpr std::string_view kMatchMessage = "MATCH!";
inline constexpr std::string_view kNoMatchMessage = "NO MATCH";
inline constexpr std::string_view kSoundOffNotice = "SOUND OFF";

inline constexpr int kMessageRow = 3;
inline constexpr int kMatchColumn = 18;
inline constexpr int kNoMatchColumn = 17;

// The model text at a place equals `text`.
bool showsText(const TerminalSession& session, int row, int column, std::string_view text,
               int width = 40);

// The title sequence has drawn everything and waits for its key.
bool titleWaiting(const TerminalSession& session);
// A quilt is on screen and the move loop waits for keys.
bool playReady(const TerminalSession& session);
// A quilt has been finished or given up and the Enter prompt is shown.
bool quiltPromptShown(const TerminalSession& session);

// Waits for the title's key and presses one; false when the title never came.
bool passTitle(TerminalSession& session);
// From the start of the program to the move loop of the first quilt.
bool startPlaying(TerminalSession& session);
// From the move loop: quits, passes the exit screen and waits for the end;
// false when a step never came.
bool quitAndLeave(TerminalSession& session);

ArrowKey arrowFor(Direction direction);
// Types the moves as arrow keys, a handful at a time, as fast as the game takes them.
void play(TerminalSession& session, const std::vector<Direction>& moves);

}  // namespace tesselor::e2e
