// The answers the studio's WebAssembly gives the page, written as JSON text:
// strings escaped so that no name or sentence can break out of its quotes.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "rules/game_state.h"

namespace tesselor::studio {

std::string jsonString(std::string_view text);
std::string jsonStrings(const std::vector<std::string>& texts);
std::string jsonColours(const ColourGrid& colours);  // 144 numbers, row by row

}  // namespace tesselor::studio
