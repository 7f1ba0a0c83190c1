// BrowserKeys: key codes from the page's queue, waits suspended with Asyncify.
#include "hosts/web/browser_keys.h"

#include "hosts/web/browser.h"

namespace tesselor::web {

namespace {

constexpr int kExtendedBase = 256;

}  // namespace

std::optional<std::string> keyTextFromCode(int code) {
  if (code <= 0 || code >= 2 * kExtendedBase) return std::nullopt;
  if (code >= kExtendedBase) return extendedKey(code - kExtendedBase);
  return std::string(1, static_cast<char>(code));
}

void checkLeaving() {
  if (tesselor_leaving()) throw HostInterrupt{};
}

std::optional<std::string> BrowserKeys::readKey(bool wait) {
  checkLeaving();
  if (auto key = keyTextFromCode(tesselor_take_key())) return key;
  if (!wait) return std::nullopt;
  presenter_.present();
  tesselor_wait_key();
  checkLeaving();
  return keyTextFromCode(tesselor_take_key());
}

}  // namespace tesselor::web
