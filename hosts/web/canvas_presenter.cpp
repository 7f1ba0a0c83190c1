// CanvasPresenter: model changes to the page's canvas.
#include "hosts/web/canvas_presenter.h"

#include "hosts/web/browser.h"

namespace tesselor::web {

namespace {

bool allBlank(const TextScreen& screen) {
  for (int row = 1; row <= TextScreen::kRows; ++row) {
    for (int column = 1; column <= screen.width(); ++column) {
      const Cell& cell = screen.cell(row, column);
      // A space shows no foreground, so only its background counts; one coloured or non-space cell
      // settles the answer.
      if (cell.code != ' ' || cell.attribute.background != 0) return false;
    }
  }
  return true;
}

}  // namespace

void CanvasPresenter::present() {
  if (shownVersion_ == screen_.version()) return;
  shownVersion_ = screen_.version();
  // Asked before take, which records the new width and would make this answer false; the page gets
  // its column count before the cells numbered by it.
  if (changes_.widthChanged(screen_)) tesselor_set_columns(screen_.width());
  const std::vector<std::uint32_t>& cells = changes_.take(screen_);
  if (!cells.empty()) tesselor_draw_cells(cells.data(), static_cast<int>(cells.size()));
}

void CanvasPresenter::presentLast() {
  if (!allBlank(screen_)) present();
}

}  // namespace tesselor::web
