// A quilt shared as a link: the quilt's points, its 144 colours and its name
// packed into the link's fragment ("#q=..."), about a hundred characters, so that
// the link itself is the only carrier. Reading a link checks every byte before
// any of it is used: a damaged or hostile link gives a sentence, never a quilt.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "tools/quilts/data_file_layout.h"

namespace tesselor {

inline constexpr std::string_view kLinkFragmentStart = "#q=";
inline constexpr std::size_t kMaxNameBytes = 60;  // UTF-8 bytes of a quilt's name

struct SharedQuilt {
  QuiltLine quilt;
  std::string name;  // UTF-8, no control characters, at most kMaxNameBytes bytes
  bool operator==(const SharedQuilt&) const = default;
};

// The fragment's text after "#q=": base64url of the packed quilt. The quilt must
// hold points 0-999 and colours 0-15, and the name must pass nameProblem
// (std::invalid_argument otherwise: callers check first).
std::string packQuiltLink(const SharedQuilt& shared);

// base + "#q=" + the packed quilt.
std::string shareLink(std::string_view base, const SharedQuilt& shared);

// Why a name cannot go into a link ("" when it can): too long, not UTF-8, or
// holding characters that would change how text around it shows.
std::string nameProblem(std::string_view name);

struct LinkReading {
  std::optional<SharedQuilt> shared;
  std::string refusal;  // a sentence when shared is empty
};

// A whole link (anything up to "#q="), or the fragment alone ("#q=..." or "q=...").
LinkReading readQuiltLink(std::string_view link);

}  // namespace tesselor
