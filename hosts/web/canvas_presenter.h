// CanvasPresenter: shows the screen model in the page's canvas. Called before
// every wait; a frame with no change costs one version compare and draws nothing.
#pragma once

#include <cstdint>
#include <optional>

#include "console/presenter.h"
#include "console/text_screen.h"
#include "hosts/web/cell_changes.h"

namespace tesselor::web {

class CanvasPresenter : public Presenter {
 public:
  explicit CanvasPresenter(const TextScreen& screen) : screen_(screen) {}
  void present() override;
  // The program has ended: an all-blank last screen (the way out clears it)
  // leaves the canvas on the last frame the player saw; any other is shown.
  void presentLast();

 private:
  const TextScreen& screen_;
  CellChanges changes_;
  std::optional<std::uint64_t> shownVersion_;
};

}  // namespace tesselor::web
