// The quilt link: every quilt and name comes back as it went, and a link that
// was damaged on the way or made to harm is refused with its sentence, never
// read as another quilt.
#include "tools/quilts/quilt_link.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "tests/tools/tool_support.h"

namespace tesselor::testing {
namespace {

// Points follow the seed: 1 gives 37, 9 gives 333 and 27 gives 27 * 37 = 999, the most a link may
// carry. The remainder keeps colours within 0-15, and an odd seed, as in every call here, puts
// twelve different colours in each row.
SharedQuilt sampleQuilt(int seed, std::string name) {
  SharedQuilt shared{{(seed * 37) % 1000, {}}, std::move(name)};
  for (int row = 1; row <= kGridSize; ++row)
    for (int column = 1; column <= kGridSize; ++column)
      shared.quilt.colours.at(row, column) = (row * 7 + column * seed) % 16;
  return shared;
}

TEST(QuiltLink, CarriesPointsColoursAndNameBothWays) {
  const std::string longest(kMaxNameBytes, 'x');
  // Both ends of the points, 0 and 999, and of the name, empty and kMaxNameBytes long, are tried.
  // The name with a star and accents takes several bytes a letter, and the limit counts bytes.
  for (const SharedQuilt& shared :
       {sampleQuilt(1, ""), sampleQuilt(5, "Bear's paw"),
        sampleQuilt(27, "Ohio star \u2605 \u00e9t\u00e9"), sampleQuilt(3, longest),
        SharedQuilt{{999, {}}, "all black"}, SharedQuilt{{0, {}}, ""}}) {
    SCOPED_TRACE(shared.name);
    const std::string link = shareLink("https://example.org/tesselor/", shared);
    EXPECT_TRUE(link.starts_with("https://example.org/tesselor/#q=")) << link;
    LinkReading reading = readQuiltLink(link);
    // Leaves the test on a refusal, since the next line dereferences the optional.
    ASSERT_TRUE(reading.shared) << reading.refusal;
    EXPECT_EQ(*reading.shared, shared);
    // The fragment alone reads the same, with or without its #.
    EXPECT_EQ(readQuiltLink(link.substr(link.find('#'))).shared, std::optional(shared));
    EXPECT_EQ(readQuiltLink(link.substr(link.find('#') + 1)).shared, std::optional(shared));
  }
  // Points and 144 colours fit in about a hundred characters.
  EXPECT_EQ(packQuiltLink(sampleQuilt(1, "")).size(), 102u);
}

TEST(QuiltLink, RefusesEveryLinkChangedOrCutShort) {
  const std::string link = shareLink("", sampleQuilt(9, "Tulip"));
  const std::string alphabet = "AQgw_-09Zz";
  int refused = 0;
  // Starts past "#q=". With "Tulip" the link packs 2 + 72 + 5 + 2 = 81 bytes into exactly 108
  // characters with no spare bits, so each replacement changes real data. It touches at most six
  // neighbouring bits, a burst that a 16-bit CRC always detects.
  for (std::size_t at = 3; at < link.size(); ++at) {
    for (char replacement : alphabet) {
      if (replacement == link[at]) continue;
      std::string changed = link;
      changed[at] = replacement;
      EXPECT_FALSE(readQuiltLink(changed).shared) << changed;
      ++refused;
    }
    EXPECT_FALSE(readQuiltLink(link.substr(0, at)).shared) << "cut at " << at;
    std::string lost = link;
    // What follows the gap moves up by six bits and no longer lines up with the bytes it was
    // packed from.
    lost.erase(at, 1);
    EXPECT_FALSE(readQuiltLink(lost).shared) << "lost " << at;
  }
  // 108 places times ten replacements is 1080, less one wherever the link already has that
  // character. The floor shows that the loops really ran.
  EXPECT_GT(refused, 1000);
}

// Bytes made as the game packs them, with a good check: links that are whole
// but say what no quilt may.
std::string packed(std::vector<std::uint8_t> bytes) {
  // The check is a CRC-16 that starts at 0xFFFF, takes the high bit first and uses the polynomial
  // 0x1021. It covers header, colours and name, so it must be finished before its own two bytes
  // are appended, high byte first.
  std::uint16_t crc = 0xFFFF;
  for (std::uint8_t byte : bytes) {
    crc ^= static_cast<std::uint16_t>(byte << 8);
    for (int bit = 0; bit < 8; ++bit)
      crc = static_cast<std::uint16_t>((crc & 0x8000) ? (crc << 1) ^ 0x1021 : crc << 1);
  }
  bytes.push_back(crc >> 8);
  bytes.push_back(crc & 0xFF);
  const std::string alphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
  std::string text = "#q=";
  std::uint32_t bits = 0;
  int held = 0;
  for (std::uint8_t byte : bytes) {
    bits = (bits << 8) | byte;
    // Each six bits leave as one character, high bits first, and at most four wait for the next
    // byte: 0x10 0x05 0x12 gives 4, 0, 20, 18, which is "EAUS".
    for (held += 8; held >= 6; held -= 6) text += alphabet[(bits >> (held - 6)) & 63];
  }
  // Leftover bits are filled up with zeros on the right, without any = sign. A quilt with no name
  // is 76 bytes, or 608 bits: 101 full characters, and two bits that make the 102nd.
  if (held > 0) text += alphabet[(bits << (6 - held)) & 63];
  return text;
}

// The low ten bits of the first two bytes are the points: 0x13 0xE7 holds 0x3E7 = 999. The bits
// above them mark the packing, and 0x20 or 0x14 in the first byte is refused as a newer one. The
// name follows the colours with no length of its own.
std::vector<std::uint8_t> quiltBytes(std::uint8_t first, std::uint8_t second, std::string name) {
  std::vector<std::uint8_t> bytes = {first, second};
  // 144 cells at four bits each take 72 bytes. 0x12 is colour 1 and then colour 2, so odd columns
  // get 1 and even columns 2.
  bytes.resize(2 + 72, 0x12);
  bytes.insert(bytes.end(), name.begin(), name.end());
  return bytes;
}

TEST(QuiltLink, RefusesHostileLinksWithASentence) {
  struct Case {
    std::string link;
    std::string refusal;
  };
  // Four characters decode to three bytes, far short of the 76 that even a nameless quilt needs.
  // The names that are not UTF-8 are an overlong form, a surrogate and a letter cut after its
  // first byte.
  const std::vector<Case> cases = {
      {"https://example.org/tesselor/", "this link holds no quilt: it has no #q= part"},
      {"#q=", "this link holds no quilt: it has no #q= part"},
      {"#q=" + std::string(100000, 'A'), "this link is too long to be a quilt link"},
      {"#q=ABC+/==", "this link is damaged: it holds a character that quilt links never use"},
      {"#q=AB%20CD", "this link is damaged: it holds a character that quilt links never use"},
      {"#q=AAAA", "this link is damaged: part of it is missing"},
      {packed(quiltBytes(0x10, 0x05, "")).substr(0, 63),
       "this link is damaged: part of it is missing"},
      {packed(quiltBytes(0x20, 0x05, "")),
       "this link was made by a newer TESSELOR, which packs quilts differently"},
      {packed(quiltBytes(0x14, 0x05, "")),
       "this link was made by a newer TESSELOR, which packs quilts differently"},
      {packed(quiltBytes(0x13, 0xE8, "")),
       "this link's quilt is worth more than 999 points, more than the game can show"},
      {packed(quiltBytes(0x10, 0x05, "bell\x1B[2J")),
       "this link's quilt cannot be opened: the name holds a control character, which a quilt's "
       "name may not"},
      {packed(quiltBytes(0x10, 0x05, "evil\u202Etxt")),
       "this link's quilt cannot be opened: the name holds a control character, which a quilt's "
       "name may not"},
      {packed(quiltBytes(0x10, 0x05, "\xC0\xAF")),
       "this link's quilt cannot be opened: the name is not UTF-8 text"},
      {packed(quiltBytes(0x10, 0x05, "\xED\xA0\x80")),
       "this link's quilt cannot be opened: the name is not UTF-8 text"},
      {packed(quiltBytes(0x10, 0x05, "caf\xC3")),
       "this link's quilt cannot be opened: the name is not UTF-8 text"},
      {packed(quiltBytes(0x10, 0x05, std::string(kMaxNameBytes + 1, 'n'))),
       "this link's quilt cannot be opened: the name is too long: a link holds at most 60 bytes "
       "of it"},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.link.substr(0, 80));
    LinkReading reading = readQuiltLink(test.link);
    EXPECT_FALSE(reading.shared);
    EXPECT_EQ(reading.refusal, test.refusal);
  }
  // The same bytes with a good header and name read as a quilt: the cases above
  // fail for what they say, not for how they were made.
  LinkReading good = readQuiltLink(packed(quiltBytes(0x13, 0xE7, "caf\xC3\xA9")));
  ASSERT_TRUE(good.shared) << good.refusal;
  EXPECT_EQ(good.shared->quilt.points, 999);
  EXPECT_EQ(good.shared->quilt.colours.at(12, 12), 2);
  EXPECT_EQ(good.shared->name, "caf\xC3\xA9");
}

TEST(QuiltLink, PacksOnlyWhatALinkCanHold) {
  SharedQuilt tooManyPoints = sampleQuilt(1, "");
  // 1000 would still fit the ten bits, so only an explicit check can stop it; colour 16 below
  // needs a fifth bit.
  tooManyPoints.quilt.points = 1000;
  SharedQuilt badColour = sampleQuilt(1, "");
  badColour.quilt.colours.at(4, 4) = 16;
  for (const SharedQuilt& bad : {tooManyPoints, badColour, sampleQuilt(1, "tab\there")})
    EXPECT_THROW(packQuiltLink(bad), std::invalid_argument);
}

}  // namespace
}  // namespace tesselor::testing
