// The quilt link's packing. The bytes, before base64url (no padding):
//   0-1   the format (high four bits of byte 0, now 1), two bits kept at 0, and
//         the points in ten bits;
//   2-73  the 144 colours, two to a byte, the first in the high four bits;
//   74-   the name in UTF-8, 0-60 bytes;
//   last two: a CRC-16 of everything before it, so that a character changed or
//   lost on the way is found and the link refused rather than played otherwise.
#include "tools/quilts/quilt_link.h"

#include <array>
#include <cstdint>
#include <stdexcept>
#include <vector>

#include "console/colours.h"

namespace tesselor {
namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr int kFormat = 1;
constexpr std::size_t kHeaderBytes = 2;
constexpr std::size_t kColourBytes = kGridSize * kGridSize / 2;
constexpr std::size_t kCheckBytes = 2;
constexpr std::size_t kFixedBytes = kHeaderBytes + kColourBytes + kCheckBytes;
// Longer than any link this game makes: read no further than that.
constexpr std::size_t kMaxPackedCharacters = (kFixedBytes + kMaxNameBytes) * 4 / 3 + 4;

constexpr std::string_view kAlphabet =
    "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";

constexpr const char* kNoQuilt = "this link holds no quilt: it has no #q= part";
constexpr const char* kTooLong = "this link is too long to be a quilt link";
constexpr const char* kStrangeCharacter =
    "this link is damaged: it holds a character that quilt links never use";
constexpr const char* kTooShort = "this link is damaged: part of it is missing";
constexpr const char* kCutShort =
    "this link is damaged: it was cut short or a character of it was lost";
constexpr const char* kBadCheck =
    "this link is damaged: a character of it was changed or lost on the way";
constexpr const char* kNewerFormat =
    "this link was made by a newer TESSELOR, which packs quilts differently";
constexpr const char* kTooManyPoints =
    "this link's quilt is worth more than 999 points, more than the game can show";

std::uint16_t crc16(const Bytes& bytes, std::size_t count) {
  std::uint16_t crc = 0xFFFF;  // CRC-16/CCITT
  for (std::size_t at = 0; at < count; ++at) {
    crc ^= static_cast<std::uint16_t>(bytes[at] << 8);
    for (int bit = 0; bit < 8; ++bit)
      crc = static_cast<std::uint16_t>((crc & 0x8000) ? (crc << 1) ^ 0x1021 : crc << 1);
  }
  return crc;
}

std::string toBase64Url(const Bytes& bytes) {
  std::string text;
  std::uint32_t bits = 0;
  int held = 0;
  for (std::uint8_t byte : bytes) {
    bits = (bits << 8) | byte;
    held += 8;
    while (held >= 6) {
      held -= 6;
      text += kAlphabet[(bits >> held) & 63];
    }
  }
  if (held > 0) text += kAlphabet[(bits << (6 - held)) & 63];
  return text;
}

// nullopt for a character outside the alphabet, a length no byte string has, or
// bits left over that are not 0 (a link this game never makes, so one that lost
// a character).
std::optional<Bytes> fromBase64Url(std::string_view text) {
  Bytes bytes;
  std::uint32_t bits = 0;
  int held = 0;
  for (char c : text) {
    auto value = kAlphabet.find(c);
    if (value == std::string_view::npos) return std::nullopt;
    bits = (bits << 6) | static_cast<std::uint32_t>(value);
    held += 6;
    if (held >= 8) {
      held -= 8;
      bytes.push_back(static_cast<std::uint8_t>((bits >> held) & 0xFF));
    }
  }
  if (held >= 6 || (bits & ((1u << held) - 1)) != 0) return std::nullopt;
  return bytes;
}

// The code points of UTF-8 text, or nullopt when it is not UTF-8 (overlong
// forms and surrogates included).
std::optional<std::vector<char32_t>> codePoints(std::string_view text) {
  std::vector<char32_t> points;
  for (std::size_t at = 0; at < text.size();) {
    auto lead = static_cast<std::uint8_t>(text[at]);
    int extra = lead < 0x80 ? 0 : lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : -1;
    if (extra < 0 || lead > 0xF4 || at + extra >= text.size()) return std::nullopt;
    char32_t point = extra == 0 ? lead : lead & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) {
      auto next = static_cast<std::uint8_t>(text[at + k]);
      if ((next & 0xC0) != 0x80) return std::nullopt;
      point = (point << 6) | (next & 0x3F);
    }
    constexpr std::array<char32_t, 4> kSmallest = {0, 0x80, 0x800, 0x10000};
    if (point < kSmallest[extra] || point > 0x10FFFF || (point >= 0xD800 && point <= 0xDFFF))
      return std::nullopt;
    points.push_back(point);
    at += extra + 1;
  }
  return points;
}

// Control characters, line and paragraph separators, and the marks that turn
// the direction of the text after them.
bool changesTheTextAround(char32_t point) {
  return point < 0x20 || (point >= 0x7F && point <= 0x9F) || point == 0x2028 || point == 0x2029 ||
         (point >= 0x202A && point <= 0x202E) || (point >= 0x2066 && point <= 0x2069);
}

bool isGoodQuilt(const QuiltLine& quilt) {
  if (quilt.points < 0 || quilt.points > kMaxPoints) return false;
  for (int row = 1; row <= kGridSize; ++row)
    for (int column = 1; column <= kGridSize; ++column)
      if (quilt.colours.at(row, column) < 0 || quilt.colours.at(row, column) >= kColourCount)
        return false;
  return true;
}

SharedQuilt unpack(const Bytes& bytes) {
  SharedQuilt shared;
  shared.quilt.points = ((bytes[0] & 0x03) << 8) | bytes[1];
  for (int cell = 0; cell < kGridSize * kGridSize; ++cell) {
    std::uint8_t pair = bytes[kHeaderBytes + cell / 2];
    shared.quilt.colours.at(cell / kGridSize + 1, cell % kGridSize + 1) =
        cell % 2 == 0 ? pair >> 4 : pair & 0x0F;
  }
  shared.name.assign(bytes.begin() + kHeaderBytes + kColourBytes, bytes.end() - kCheckBytes);
  return shared;
}

std::string_view packedPart(std::string_view link) {
  auto start = link.find(kLinkFragmentStart);
  if (start != std::string_view::npos) return link.substr(start + kLinkFragmentStart.size());
  if (link.starts_with(kLinkFragmentStart.substr(1))) return link.substr(2);
  return {};
}

}  // namespace

std::string nameProblem(std::string_view name) {
  if (name.size() > kMaxNameBytes)
    return "the name is too long: a link holds at most " + std::to_string(kMaxNameBytes) +
           " bytes of it";
  auto points = codePoints(name);
  if (!points) return "the name is not UTF-8 text";
  for (char32_t point : *points)
    if (changesTheTextAround(point))
      return "the name holds a control character, which a quilt's name may not";
  return "";
}

std::string packQuiltLink(const SharedQuilt& shared) {
  if (!isGoodQuilt(shared.quilt) || !nameProblem(shared.name).empty())
    throw std::invalid_argument("a quilt that no link can hold");
  Bytes bytes = {static_cast<std::uint8_t>((kFormat << 4) | (shared.quilt.points >> 8)),
                 static_cast<std::uint8_t>(shared.quilt.points & 0xFF)};
  for (int cell = 0; cell < kGridSize * kGridSize; cell += 2) {
    int row = cell / kGridSize + 1;
    int column = cell % kGridSize + 1;
    bytes.push_back(static_cast<std::uint8_t>((shared.quilt.colours.at(row, column) << 4) |
                                              shared.quilt.colours.at(row, column + 1)));
  }
  bytes.insert(bytes.end(), shared.name.begin(), shared.name.end());
  std::uint16_t check = crc16(bytes, bytes.size());
  bytes.push_back(static_cast<std::uint8_t>(check >> 8));
  bytes.push_back(static_cast<std::uint8_t>(check & 0xFF));
  return toBase64Url(bytes);
}

std::string shareLink(std::string_view base, const SharedQuilt& shared) {
  return std::string(base) + std::string(kLinkFragmentStart) + packQuiltLink(shared);
}

LinkReading readQuiltLink(std::string_view link) {
  std::string_view packed = packedPart(link);
  if (packed.empty()) return {std::nullopt, kNoQuilt};
  if (packed.size() > kMaxPackedCharacters) return {std::nullopt, kTooLong};
  if (packed.find_first_not_of(kAlphabet) != std::string_view::npos)
    return {std::nullopt, kStrangeCharacter};
  auto bytes = fromBase64Url(packed);
  if (!bytes) return {std::nullopt, kCutShort};
  if (bytes->size() < kFixedBytes) return {std::nullopt, kTooShort};
  std::size_t body = bytes->size() - kCheckBytes;
  std::uint16_t check = static_cast<std::uint16_t>(((*bytes)[body] << 8) | (*bytes)[body + 1]);
  if (crc16(*bytes, body) != check) return {std::nullopt, kBadCheck};
  if (((*bytes)[0] >> 4) != kFormat || ((*bytes)[0] & 0x0C) != 0)
    return {std::nullopt, kNewerFormat};
  SharedQuilt shared = unpack(*bytes);
  if (shared.quilt.points > kMaxPoints) return {std::nullopt, kTooManyPoints};
  if (auto problem = nameProblem(shared.name); !problem.empty())
    return {std::nullopt, "this link's quilt cannot be opened: " + problem};
  return {shared, ""};
}

}  // namespace tesselor
