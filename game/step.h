// The steps of the game flow, and how the move loop ends.
#pragma once

namespace tesselor {

enum class Step { StartUp, OpenQuiltData, NextQuilt, SaveAndExit, End };

enum class MoveLoopEnd { Quit, Match, Skip };

inline constexpr int kQuiltSource = 1;     // channel the quilts are read from
inline constexpr int kProgressOutput = 2;  // channel the save is written on

}  // namespace tesselor
