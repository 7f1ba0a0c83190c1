// BrowserKeys: the player's keys from the page. The page queues keydown events
// (and touch gestures) as key codes in the order they came; a wait for a key
// suspends the program until one is queued. When the page is being closed the
// wait ends with HostInterrupt, as a hang-up does in the terminal (page_life.h).
#pragma once

#include <optional>
#include <string>

#include "console/key_codes.h"
#include "console/keyboard.h"
#include "console/presenter.h"

namespace tesselor::web {

// A key code from the page (a character code, or 256 + a scan code) as key text.
std::optional<std::string> keyTextFromCode(int code);

class BrowserKeys : public KeySource {
 public:
  explicit BrowserKeys(Presenter& presenter) : presenter_(presenter) {}
  std::optional<std::string> readKey(bool wait) override;

 private:
  Presenter& presenter_;
};

}  // namespace tesselor::web
