// BrowserKeys: key codes from the page's queue, waits suspended with Asyncify.
#include "hosts/web/browser_keys.h"

#include "hosts/web/browser.h"
#include "hosts/web/page_life.h"

namespace tesselor::web {

namespace {

constexpr int kExtendedBase = 256;

}  // namespace

std::optional<std::string> keyTextFromCode(int code) {
  if (code <= 0 || code >= 2 * kExtendedBase) return std::nullopt;
  if (code >= kExtendedBase) return extendedKey(code - kExtendedBase);
  return std::string(1, static_cast<char>(code));
}

// A wait the page ends for a keep, with no key, waits on.
std::optional<std::string> BrowserKeys::readKey(bool wait) {
  afterWait();
  if (auto key = keyTextFromCode(tesselor_take_key())) return key;
  if (!wait) return std::nullopt;
  presenter_.present();
  for (;;) {
    tesselor_wait_key();
    afterWait();
    if (auto key = keyTextFromCode(tesselor_take_key())) return key;
  }
}

}  // namespace tesselor::web
