// The terminal's colours read back as the game's PC colours 0-15: the inverse
// of the host's palette (xterm-256 entries, or the ANSI order of 16/8-colour
// terminals, where bold stands in for the bright half).
#pragma once

namespace tesselor::e2e {

inline constexpr int kDefaultColour = -1;  // the terminal's own default (SGR 39 / 49)
inline constexpr int kUnknownColour = -2;  // an entry the host never uses for a PC colour

// A palette index as the PC colour it stands for. Entries 0-15 are the ANSI
// colours; the game's 256-colour entries all lie above them, so the two
// readings never clash.
int pcColourOfIndex(int paletteIndex);

// A foreground index with the bold attribute: on 8-colour terminals the host
// shows PC colours 8-15 as ANSI 0-7 in bold.
int pcForeground(int paletteIndex, bool bold);

}  // namespace tesselor::e2e
