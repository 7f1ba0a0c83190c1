// The whole quilt series on one picture: ten quilts a row, each in the light grey
// frame the game draws round it on the black screen, captioned with its number,
// name, points and kinds of patch, and its measures over the dealt mixes (median
// lower bound and solver moves, the fewest places a spare may end), so a designer
// can judge the series at a glance.
#pragma once

#include <vector>

#include "tools/contact_sheet/indexed_image.h"
#include "tools/contact_sheet/png_writer.h"
#include "tools/quilts/quilt_source.h"

namespace tesselor {

inline constexpr int kSheetCellPixels = 10;
inline constexpr int kSheetQuiltsPerRow = 10;
inline constexpr int kSheetTileWidth = 170;
inline constexpr int kSheetTileHeight = 180;
inline constexpr int kSheetMargin = 10;

// Where quilt `index` (0-based, in series order) has the top-left pixel of its
// cell (row, column), both 1-12.
struct PixelPosition {
  int x = 0;
  int y = 0;
};
PixelPosition sheetCellOrigin(int index, int row, int column);

// Palette indices 0-15 are the game's sixteen colours.
IndexedImage drawContactSheet(const std::vector<QuiltDesign>& designs);
const std::vector<Rgb>& sheetPalette();

}  // namespace tesselor
