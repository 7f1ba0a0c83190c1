// What tesselor-quilts does besides checking a file: a line made into a link and
// back, and a quilt made from a picture. Each answers on the streams given and
// returns the exit status: 0 done, 1 a quilt or link refused, 2 a file that
// cannot be read or an option's value that cannot be taken.
#pragma once

#include <iosfwd>
#include <optional>
#include <string>

namespace tesselor {

inline constexpr const char* kDefaultLinkBase = "index.html";

// LINE "-": the first line of standard input.
int shareLine(const std::string& line, const std::string& name, const std::string& base,
              std::ostream& out, std::ostream& err);

int lineFromLink(const std::string& link, std::ostream& out, std::ostream& err);

// points: the text after --points, or nullopt for 10 a kind of patch.
int lineFromPicture(const std::string& path, const std::optional<std::string>& points,
                    std::ostream& out, std::ostream& err);

}  // namespace tesselor
