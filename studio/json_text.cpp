// JSON text. The text is UTF-8 already (names are checked before they get
// here); only quotes, backslashes and control characters need escapes.
#include "studio/json_text.h"

#include <cstdio>

namespace tesselor::studio {

std::string jsonString(std::string_view text) {
  std::string json = "\"";
  for (char c : text) {
    if (c == '"' || c == '\\') {
      json += '\\';
      json += c;
    } else if (static_cast<unsigned char>(c) < 0x20) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned char>(c));
      json += escaped;
    } else {
      json += c;
    }
  }
  return json + "\"";
}

std::string jsonStrings(const std::vector<std::string>& texts) {
  std::string json = "[";
  for (std::size_t at = 0; at < texts.size(); ++at)
    json += (at > 0 ? "," : "") + jsonString(texts[at]);
  return json + "]";
}

std::string jsonColours(const ColourGrid& colours) {
  std::string json = "[";
  for (int row = 1; row <= kGridSize; ++row)
    for (int column = 1; column <= kGridSize; ++column)
      json += (row + column > 2 ? "," : "") + std::to_string(colours.at(row, column));
  return json + "]";
}

}  // namespace tesselor::studio
