// Lays out the contact sheet: tiles of framed quilts with three caption lines.
#include "tools/contact_sheet/contact_sheet.h"

#include <string>

#include "console/colours.h"
#include "tools/contact_sheet/small_font.h"
#include "tools/quilts/series_measures.h"

namespace tesselor {
namespace {

// Draws a series of quilts as a grid of tiles, after measuring them all in one call. Tiles and
// cells both take their place from tileOrigin, so the drawing and sheetCellOrigin stay in step
// when the layout changes. Pixels hold palette indices, which sheetPalette gives their colours.
constexpr std::uint8_t kScreen = kBlack;
constexpr std::uint8_t kFrame = kLightGrey;
constexpr std::uint8_t kTitleInk = kWhite;
constexpr std::uint8_t kFiguresInk = kLightGrey;
// One extra cell on each side of the 12 makes the frame 140 pixels square.
constexpr int kFramePixels = (kGridSize + 2) * kSheetCellPixels;
constexpr int kCaptionGap = 6;
constexpr int kLineHeight = kGlyphHeight + 4;

// Index 13 falls in column 3 of row 1, both from 0, so its tile starts at x = 520, y = 190.
PixelPosition tileOrigin(int index) {
  return {kSheetMargin + (index % kSheetQuiltsPerRow) * kSheetTileWidth,
          kSheetMargin + (index / kSheetQuiltsPerRow) * kSheetTileHeight};
}

void drawTile(IndexedImage& sheet, int index, const QuiltDesign& design,
              const QuiltMeasures& measured) {
  PixelPosition tile = tileOrigin(index);
  // The frame is one solid square, so it must be filled before the cells that cover its middle.
  sheet.fill(tile.x, tile.y, kFramePixels, kFramePixels, kFrame);
  for (int row = 1; row <= kGridSize; ++row)
    for (int column = 1; column <= kGridSize; ++column) {
      PixelPosition cell = sheetCellOrigin(index, row, column);
      // The remainder keeps the index within the palette.
      sheet.fill(cell.x, cell.y, kSheetCellPixels, kSheetCellPixels,
                 static_cast<std::uint8_t>(design.quilt.colours.at(row, column) % kColourCount));
    }
  int captionY = tile.y + kFramePixels + kCaptionGap;
  drawText(sheet, tile.x, captionY, std::to_string(design.number) + " " + design.name, kTitleInk);
  drawText(
      sheet, tile.x, captionY + kLineHeight,
      std::to_string(design.quilt.points) + " POINTS  " + std::to_string(measured.kinds) + " KINDS",
      kFiguresInk);
  drawText(sheet, tile.x, captionY + 2 * kLineHeight,
           "LB " + std::to_string(measured.lowerBound.median) + "  SOLVE " +
               std::to_string(measured.solverMoves.median) + "  SPARE " +
               std::to_string(measured.fewestSparePlaces),
           kFiguresInk);
}

}  // namespace

PixelPosition sheetCellOrigin(int index, int row, int column) {
  PixelPosition tile = tileOrigin(index);
  // Columns and rows count from 1, so cell 1 already lies one cell in, just inside the frame.
  return {tile.x + column * kSheetCellPixels, tile.y + row * kSheetCellPixels};
}

IndexedImage drawContactSheet(const std::vector<QuiltDesign>& designs) {
  // Rounds up, so 51 quilts take 6 rows; an empty series takes none and leaves only the margins.
  int rows = (static_cast<int>(designs.size()) + kSheetQuiltsPerRow - 1) / kSheetQuiltsPerRow;
  IndexedImage sheet(2 * kSheetMargin + kSheetQuiltsPerRow * kSheetTileWidth,
                     2 * kSheetMargin + rows * kSheetTileHeight, kScreen);
  std::vector<ColourGrid> quilts;
  for (const QuiltDesign& design : designs) quilts.push_back(design.quilt.colours);
  // The series is measured as a whole because a quilt's deals depend on the quilts before it;
  // measures[i] belongs to designs[i].
  const std::vector<QuiltMeasures> measures = measureSeries(quilts);
  for (std::size_t index = 0; index < designs.size(); ++index)
    drawTile(sheet, static_cast<int>(index), designs[index], measures[index]);
  return sheet;
}

// The sixteen colours as a PC colour screen shows them.
const std::vector<Rgb>& sheetPalette() {
  static const std::vector<Rgb> palette = [] {
    std::vector<Rgb> colours;
    for (const auto& [red, green, blue] : kColourRgb)
      colours.push_back({std::uint8_t(red), std::uint8_t(green), std::uint8_t(blue)});
    return colours;
  }();
  return palette;
}

}  // namespace tesselor
