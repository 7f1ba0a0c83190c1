// The model's place on the terminal.
#include "hosts/terminal/screen_layout.h"

#include "console/text_screen.h"

namespace tesselor::host {
ScreenLayout screenLayout(int modelWidth, int lines, int columns) {
  ScreenLayout layout;
  // Double width makes the 40-column model's cells square, where there is room.
  layout.scale = modelWidth == kNarrowWidth && columns >= 2 * kNarrowWidth ? 2 : 1;
  layout.neededRows = TextScreen::kRows;
  layout.neededColumns = modelWidth;
  layout.fits = lines >= layout.neededRows && columns >= layout.neededColumns;
  layout.top = (lines - TextScreen::kRows) / 2;
  layout.left = (columns - modelWidth * layout.scale) / 2;
  return layout;
}

}  // namespace tesselor::host
