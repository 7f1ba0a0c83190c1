// The page's life after every wait: leaving, or a keep while hidden.
#include "hosts/web/page_life.h"

#include <utility>

#include "console/keyboard.h"
#include "hosts/web/browser.h"

namespace tesselor::web {

namespace {

Keeper& keeper() {
  static Keeper kept;
  return kept;
}

void checkLeaving() {
  if (tesselor_leaving()) throw HostInterrupt{};
}

}  // namespace

void setKeeper(Keeper keep) {
  keeper() = std::move(keep);
}

void afterWait() {
  checkLeaving();
  if (tesselor_take_keep_request() && keeper()) keeper()();
}

}  // namespace tesselor::web
