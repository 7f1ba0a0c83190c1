// The steps of the game flow, and how the move loop ends.
#pragma once

namespace tesselor {

enum class Step { StartUp, OpenQuiltData, NextQuilt, SaveAndExit, End };

enum class MoveLoopEnd { Quit, Match, Skip };

}  // namespace tesselor
