// The link and picture modes of tesselor-quilts. A line printed ends in CR LF,
// as in the data file, so that it can be added to one as it is. Sentences go
// to standard error; nothing of a refused link reaches standard output.
#include "tools/quilt_making.h"

#include <algorithm>
#include <charconv>
#include <iostream>

#include "tools/pictures/picture_file.h"
#include "tools/quilts/data_file_check.h"
#include "tools/quilts/patch_rules.h"
#include "tools/quilts/picture_quilt.h"
#include "tools/quilts/quilt_link.h"
#include "tools/quilts/quilt_report.h"
#include "tools/quilts/visible_text.h"

namespace tesselor {
namespace {

// Carries out the share, link and picture commands: each checks its input, prints its answer on
// out and explains itself on err. shareLine goes from a data-file line to a link, lineFromLink
// goes back, and lineFromPicture goes from decoded pixels to a line. The first two print on out
// only once every check has passed, while lineFromPicture prints its line before the report and
// may still return a refusal.
constexpr const char* kProgram = "tesselor-quilts: ";
constexpr int kExitRefused = 1;
constexpr int kExitUnread = 2;

std::string withoutLineEnd(std::string line) {
  if (line.ends_with("\r\n")) line.resize(line.size() - 2);
  return line;
}

void tellProblems(const std::vector<DataFileFinding>& findings, std::ostream& err) {
  for (const DataFileFinding& finding : findings) {
    // Number 0 marks a finding about the whole line, which is shown without a place.
    std::string where = finding.number > 0 ? "number " + std::to_string(finding.number) + ": " : "";
    err << kProgram << where << finding.message << "\n";
  }
}

// Bytes are compared as unsigned, so those from 0x80 up, as in UTF-8 text, pass instead of
// counting as negative. An empty base passes too.
bool isGoodBase(const std::string& base) {
  return std::none_of(base.begin(), base.end(),
                      [](unsigned char c) { return c == '#' || c <= ' ' || c == 0x7F; });
}

// from_chars stops at the first character it cannot use, hence the test of end: "12x" yields 12
// but is refused. Empty text, a leading blank and a plus sign are errors.
std::optional<int> readPoints(const std::string& text) {
  int value = -1;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || value < 0 || value > kMaxPoints)
    return std::nullopt;
  return value;
}

}  // namespace

int shareLine(const std::string& line, const std::string& name, const std::string& base,
              std::ostream& out, std::ostream& err) {
  std::string text = line;
  if (line == "-" && !std::getline(std::cin, text)) {
    err << kProgram << "standard input holds no line to share\n";
    return kExitUnread;
  }
  // getline removes only the LF, so a line piped from a CR LF file still carries its CR.
  if (!text.empty() && text.back() == '\r') text.pop_back();
  if (!isGoodBase(base)) {
    err << kProgram << "the --base address may hold no #, blank or control character\n";
    return kExitUnread;
  }
  // The options are judged before the quilt, so a bad name gives status 2 even when the line is
  // bad as well.
  if (auto problem = nameProblem(name); !problem.empty()) {
    err << kProgram << problem << "\n";
    return kExitUnread;
  }
  QuiltLineReading reading = readQuiltLine(text);
  if (!reading.quilt) {
    tellProblems(reading.problems, err);
    err << kProgram << "this line is no quilt the game can play, so it is not shared\n";
    return kExitRefused;
  }
  out << shareLink(base, {*reading.quilt, name}) << "\n";
  return 0;
}

int lineFromLink(const std::string& link, std::ostream& out, std::ostream& err) {
  LinkReading reading = readQuiltLink(link);
  if (!reading.shared) {
    err << kProgram << reading.refusal << "\n";
    return kExitRefused;
  }
  const std::string line = formatDataFile({reading.shared->quilt});
  // unsafeSpare decides the refusal; reading the formatted line again only supplies the sentences
  // that explain it.
  if (unsafeSpare(reading.shared->quilt.colours)) {
    QuiltLineReading checked = readQuiltLine(line);
    tellProblems(checked.problems, err);
    err << kProgram << "the quilt in this link cannot be played from every mix\n";
    return kExitRefused;
  }
  // The name goes to err, so that out carries the data-file line alone.
  if (!reading.shared->name.empty())
    err << kProgram << "the quilt's name: " << visibleText(reading.shared->name) << "\n";
  out << line;
  return 0;
}

int lineFromPicture(const std::string& path, const std::optional<std::string>& points,
                    std::ostream& out, std::ostream& err) {
  std::optional<int> chosenPoints;
  // Without the option chosenPoints stays empty and the suggestion is used below; text that
  // readPoints refuses ends here.
  if (points && !(chosenPoints = readPoints(*points))) {
    err << kProgram << "--points takes a whole number 0-999\n";
    return kExitUnread;
  }
  PictureReading reading = readPictureFile(path);
  if (!reading.picture) {
    err << visibleText(path) << ": " << reading.problem << "\n";
    return kExitUnread;
  }
  // The 0 only holds the place, since the suggested points depend on the colours.
  QuiltLine quilt{0, quiltFromPicture(*reading.picture)};
  quilt.points = chosenPoints.value_or(suggestedPoints(quilt.colours));
  const std::string line = formatDataFile({quilt});
  out << line;
  QuiltReport report = reportQuiltLine(withoutLineEnd(line));
  for (const std::string& problem : report.problems) err << kProgram << problem << "\n";
  for (const std::string& measure : report.measures) err << kProgram << measure << "\n";
  // An unplayable quilt has been printed by now; only the status and the messages tell it apart.
  return report.playable ? 0 : kExitRefused;
}

}  // namespace tesselor
