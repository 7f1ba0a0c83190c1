// Linked only into the copy of the program that suspending_functions.py reads,
// and not with the rest at link time (no LTO), so that its functions take the
// first entries of the function table. The program's own functions then have
// addresses (table indices) that no ordinary number of the game is, such as a
// failure code, a width or a key, and the call graph takes neither for the other.
#include <emscripten.h>

#include <array>
#include <cstddef>
#include <utility>

// The namespace names these functions for suspending_functions.py, which leaves
// them out of its list: the program linked for the page has none of them.
namespace tesselor_calls_padding {

constexpr std::size_t kPadding = 20000;

template <std::size_t N>
void pad() {}

template <std::size_t... N>
constexpr std::array<void (*)(), sizeof...(N)> pads(std::index_sequence<N...>) {
  return {pad<N>...};
}

constexpr auto kPads = pads(std::make_index_sequence<kPadding>{});

}  // namespace tesselor_calls_padding

extern "C" EMSCRIPTEN_KEEPALIVE void* tesselor_calls_padding_at(int i) {
  return reinterpret_cast<void*>(tesselor_calls_padding::kPads[static_cast<std::size_t>(i)]);
}
