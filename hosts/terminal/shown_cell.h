// ShownCell: one cell of the real terminal as the player sees it: a glyph, its
// colours (terminal colour indexes, or the terminal's own default) and the two
// attributes the game uses. It is the one terminal cell of the host, from the
// look of a model cell to the encoder's mirror. A blank shows only its
// background, so every blank is kept in one normal form (an unseen foreground,
// no bold, no blink): two blanks on the same background are the same cell,
// whatever colours drew them.
#pragma once

namespace tesselor::host {

inline constexpr int kTerminalDefault = -1;  // the colour the terminal starts with
// The foreground of a blank: it never shows, so no colour is ever set for it.
inline constexpr int kUnseenColour = -2;
inline constexpr char32_t kFullBlock = U'\u2588';
inline constexpr char32_t kUnknownGlyph = 0;  // a cell whose look the renderer cannot know

struct ShownCell {
  char32_t glyph = U' ';
  short foreground = kUnseenColour;
  short background = kTerminalDefault;
  bool bold = false;
  bool blink = false;
  bool operator==(const ShownCell&) const = default;

  bool blank() const { return glyph == U' '; }
};

inline constexpr ShownCell shownBlank(int background) {
  return {U' ', kUnseenColour, static_cast<short>(background), false, false};
}

inline constexpr ShownCell shownGlyph(char32_t glyph, int foreground, int background, bool bold,
                                      bool blink) {
  if (glyph == U' ') return shownBlank(background);
  return {glyph, static_cast<short>(foreground), static_cast<short>(background), bold, blink};
}

inline constexpr ShownCell kUnknownCell{kUnknownGlyph, kTerminalDefault};

}  // namespace tesselor::host
