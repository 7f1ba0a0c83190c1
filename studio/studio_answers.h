// What the page's quilt studio asks of the game's own C++: each question takes
// text (quilt lines as the data file writes them) and answers in JSON text, so
// the studio judges, packs and writes quilts exactly as tesselor-quilts does.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace tesselor::studio {

// {"playable":true|false,"problems":[...],"measures":[...]} for one quilt line.
std::string reportAnswer(std::string_view line);

// {"packed":"..."}: the link's text after "#q="; {"refusal":"..."} for a line the
// game cannot play or a name no link can hold.
std::string shareAnswer(std::string_view line, std::string_view name);

// {"points":N,"colours":[144],"name":"..."} or {"refusal":"..."}: a link's quilt,
// refused when damaged, hostile, or not playable from every mix.
std::string linkAnswer(std::string_view link);

// {"colours":[144],"points":N} for pixels as the browser decoded them (RGBA, row
// by row); the points 10 a kind of patch, as tesselor-quilts gives them.
std::string pictureAnswer(const std::uint8_t* rgba, int width, int height);

// {"file":"...","problems":[...]}: quilt lines (one a line, LF or CR LF) written as
// TESLR.DAT, and the checker's problems with the file written.
std::string dataFileAnswer(std::string_view lines);

// {"findings":[...],"quilts":[{"points":N,"colours":[144]} or null, ...]}: a
// TESLR.DAT to edit, every line that holds a quilt's 145 numbers in range read,
// whatever else the checker finds.
std::string importAnswer(std::string_view file);

}  // namespace tesselor::studio
