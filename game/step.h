// The steps of the game flow, and how the move loop ends.
#pragma once

namespace tesselor {

enum class Step { StartUp, OpenQuiltData, NextQuilt, SaveAndExit, End };

// Quit: a quit key, the save comes next. Complete: the quilt's completion comes
// next, after a match or on the skip key, which skipRequested tells apart.
enum class MoveLoopEnd { Quit, Complete };

}  // namespace tesselor
