// The quilt checker's rules. It splits the file the way the game's number reader
// does: blanks, a comma (with or without blanks around it) and CR LF separate
// numbers; an empty item reads as 0, which is why a blank line or a doubled comma
// shifts every later number.
#include "tools/quilts/data_file_check.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <optional>

#include "console/number_reader.h"
#include "tools/quilts/data_file_layout.h"
#include "tools/quilts/patch_rules.h"
#include "tools/quilts/visible_text.h"

namespace tesselor {
namespace {

// Cuts a quilt file into lines and numbers and collects what the game would misread. checkDataFile
// drops a byte-order mark, stops at the first Ctrl-Z, splits the rest and runs a LineChecker over
// each line the game reads; cutItems and checkValue do the work within a line. readQuiltLine uses
// the same LineChecker for a single line and keeps the quilt, which checkDataFile discards. Lines
// and items are views into the caller's text, so that text must stay alive during the check.
// Places count from 1, and 0 stands for no particular line or number.
constexpr char kEndOfData = 26;  // Ctrl-Z
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

struct RawLine {
  enum class End { CrLf, LfOnly, CrOnly, EndOfData };
  std::string_view text;
  End end = End::CrLf;
};

// A line end closes a line and does not open another: "1" with CR LF is one line, and a second CR
// LF adds a blank one. Empty data gives no lines.
std::vector<RawLine> splitLines(std::string_view data) {
  std::vector<RawLine> lines;
  while (!data.empty()) {
    auto stop = data.find_first_of("\r\n");
    if (stop == std::string_view::npos) {
      lines.push_back({data, RawLine::End::EndOfData});
      break;
    }
    RawLine line{data.substr(0, stop), RawLine::End::LfOnly};
    std::size_t width = 1;
    if (data[stop] == '\r') {
      // CR LF has to be consumed as one end; otherwise its LF would count as a further, blank
      // line.
      bool lineFeed = stop + 1 < data.size() && data[stop + 1] == '\n';
      line.end = lineFeed ? RawLine::End::CrLf : RawLine::End::CrOnly;
      width = lineFeed ? 2 : 1;
    }
    lines.push_back(line);
    data.remove_prefix(stop + width);
  }
  return lines;
}

// The items of one line as the game's reader cuts them; an empty one reads as 0.
struct Items {
  std::vector<std::string_view> texts;
  bool endsWithComma = false;
};

// "5 , 7" gives two items, "5,,7" gives 5, an empty item and 7, and "5," gives 5 and an empty item
// with endsWithComma set. Blanks at the end add nothing, and a line of blanks alone gives no
// items.
Items cutItems(std::string_view line) {
  Items items;
  std::size_t at = 0;
  auto skipBlanks = [&] {
    while (at < line.size() && line[at] == ' ') ++at;
  };
  skipBlanks();
  if (at == line.size()) return items;
  while (true) {
    std::size_t start = at;
    while (at < line.size() && line[at] != ' ' && line[at] != ',') ++at;
    items.texts.push_back(line.substr(start, at - start));
    if (at == line.size()) break;
    skipBlanks();
    if (at == line.size()) break;
    // At most one comma is consumed between items, so a second comma makes the next pass cut an
    // empty item.
    if (line[at] == ',') {
      ++at;
      skipBlanks();
      if (at == line.size()) {
        items.texts.push_back({});
        items.endsWithComma = true;
        break;
      }
    }
  }
  return items;
}

std::optional<long long> wholeValue(std::string_view text) {
  bool negative = !text.empty() && text.front() == '-';
  // The sign is taken off by hand because from_chars accepts no plus. What remains must be digits
  // only, so "+7" is 7 while "7.0" and "-" give nullopt.
  if (!text.empty() && (text.front() == '+' || text.front() == '-')) text.remove_prefix(1);
  if (text.empty() ||
      !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return std::nullopt;
  long long value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // After the digit test only overflow can fail. The substitute makes the caller report a value
  // out of range, not text that is no number.
  if (error != std::errc()) value = 1'000'000'000;  // far out of every range
  return negative ? -value : value;
}

std::string shown(std::string_view text);

// The game would take 2.5 as a colour and round it; 1E1 it would read as 10.
std::string describeDecimal(std::string_view text) {
  std::string plain(text);
  // strtod knows only E as the exponent letter, so "1D1" is turned into "1E1" and the message
  // advises writing 10.
  for (char& c : plain)
    if (c == 'D' || c == 'd') c = 'E';
  double value = std::strtod(plain.c_str(), nullptr);
  // The limit on the size keeps the cast to long long within range; 2.5 fails the comparison with
  // floor and gets the plain message.
  if (std::isfinite(value) && value == std::floor(value) && std::fabs(value) < 1e9)
    return shown(text) + " is not written as a whole number (write " +
           std::to_string(static_cast<long long>(value)) + ")";
  return shown(text) + " is not a whole number";
}

constexpr std::size_t kShownLength = 24;  // a runaway item is cut short

// Does no escaping: it is used for values that passed wholeValue, which hold only digits and a
// sign.
std::string cutShort(std::string_view text) {
  return std::string(text.substr(0, kShownLength)) + (text.size() > kShownLength ? "..." : "");
}

// A tab is named; every other control character is escaped, so a message never
// carries the file's bytes to the terminal raw.
std::string shown(std::string_view text) {
  std::string result;
  // Cutting comes before escaping, so the limit counts characters of the file and the message may
  // come out longer.
  std::string_view cut = text.substr(0, kShownLength);
  for (auto tab = cut.find('\t'); tab != std::string_view::npos; tab = cut.find('\t')) {
    result += visibleText(cut.substr(0, tab)) + "<tab>";
    cut.remove_prefix(tab + 1);
  }
  result += visibleText(cut);
  if (text.size() > kShownLength) result += "...";
  return "'" + result + "'";
}

class LineChecker {
 public:
  // Keeps a reference to the findings, so the vector must outlive the checker; check only appends
  // to it.
  LineChecker(int line, std::vector<DataFileFinding>& findings)
      : line_(line), findings_(findings) {}
  // The quilt when the line holds one the game can play from every mix.
  std::optional<QuiltLine> check(std::string_view text);

 private:
  void problem(int number, std::string message) {
    findings_.push_back({DataFileFinding::Kind::Problem, line_, number, std::move(message)});
  }
  bool checkValue(int number, std::string_view text, QuiltLine& quilt);

  int line_;
  std::vector<DataFileFinding>& findings_;
};

std::optional<QuiltLine> LineChecker::check(std::string_view text) {
  Items items = cutItems(text);
  if (items.texts.empty()) {
    problem(0, "the line is blank: the game reads it as a number 0 and every later number shifts");
    return std::nullopt;
  }
  QuiltLine quilt;
  bool allGood = true;
  int count = static_cast<int>(items.texts.size());
  // checkValue stands before the && so that it runs for every number, even after a bad one.
  // Numbers beyond the quilt's count are not judged singly; one finding below covers them.
  for (int number = 1; number <= std::min(count, kNumbersPerQuilt); ++number)
    allGood = checkValue(number, items.texts[number - 1], quilt) && allGood;
  if (items.endsWithComma)
    problem(count, "a comma ends the line: the game reads one more number there, a 0");
  if (count < kNumbersPerQuilt) {
    problem(0, "the line holds " + std::to_string(count) + " numbers, " +
                   std::to_string(kNumbersPerQuilt - count) + " missing: a quilt is " +
                   std::to_string(kNumbersPerQuilt) + " numbers, its points and 144 colours");
  } else if (count > kNumbersPerQuilt) {
    problem(kNumbersPerQuilt + 1, "the line holds " + std::to_string(count) + " numbers, " +
                                      std::to_string(count - kNumbersPerQuilt) +
                                      " too many: a quilt is " + std::to_string(kNumbersPerQuilt) +
                                      " numbers, its points and 144 colours");
  } else if (allGood) {
    // Asked only when every number is present and in range, since the answer depends on all the
    // colours of the grid.
    auto spare = unsafeSpare(quilt.colours);
    if (!spare && !items.endsWithComma) return quilt;
    if (spare)
      problem(0, "some mixes of this quilt cannot be finished: with the patch at row " +
                     std::to_string(spare->row) + ", column " + std::to_string(spare->column) +
                     " as the spare, no two patches left on the board are alike; repeat a patch");
  }
  return std::nullopt;
}

// Returns false after adding exactly one finding, and writes to the quilt only when the value is
// in range.
bool LineChecker::checkValue(int number, std::string_view text, QuiltLine& quilt) {
  if (text.empty()) {
    problem(number, "an empty number (a comma right after another): the game reads it as 0");
    return false;
  }
  auto value = wholeValue(text);
  if (!value) {
    // Looked for first, because two numbers joined by a tab would otherwise be reported as not a
    // number, which hides the cause.
    if (text.find('\t') != std::string_view::npos)
      problem(number,
              shown(text) + " holds a tab, which does not separate numbers: use blanks or commas");
    else if (isDecimal(text))
      problem(number, describeDecimal(text));
    else
      problem(number, shown(text) + " is not a number");
    return false;
  }
  if (number == 1) {
    if (*value < 0 || *value > kMaxPoints) {
      problem(number, "points " + cutShort(text) + " are outside 0-" + std::to_string(kMaxPoints));
      return false;
    }
    quilt.points = static_cast<int>(*value);
    return true;
  }
  // Number 1 is the points, so the colours start at number 2: that is row 1, column 1, and number
  // kGridSize + 2 is row 2, column 1.
  int row = (number - 2) / kGridSize + 1;
  int column = (number - 2) % kGridSize + 1;
  if (*value < 0 || *value >= kColourCount) {
    problem(number, "colour " + cutShort(text) + " (row " + std::to_string(row) + ", column " +
                        std::to_string(column) + ") is outside 0-" +
                        std::to_string(kColourCount - 1));
    return false;
  }
  quilt.colours.at(row, column) = static_cast<int>(*value);
  return true;
}

// Reported once for the file: a file with LF line ends has them on every line.
void checkLineFeedsOnly(const std::vector<RawLine>& lines, std::vector<DataFileFinding>& findings) {
  int lfOnly = 0;
  int firstLfOnly = 0;
  // Looks only at the lines the game reads. The postfix increment is 0 just once, at the first
  // such line, whose number is then kept.
  for (int index = 0; index < static_cast<int>(lines.size()) && index < kQuiltCount; ++index)
    if (lines[index].end == RawLine::End::LfOnly && lfOnly++ == 0) firstLfOnly = index + 1;
  // Placed ahead of all findings so far, including one about a byte-order mark, and without a line
  // because it concerns the file.
  if (lfOnly > 0)
    findings.insert(findings.begin(),
                    {DataFileFinding::Kind::Problem, 0, 0,
                     std::to_string(lfOnly) + " line(s) end in LF only, the first is line " +
                         std::to_string(firstLfOnly) +
                         ": the game needs CR LF line ends and would run these lines together"});
}

std::string describeEndOfData(const std::vector<RawLine>& lines) {
  std::string where = "at the start of the file";
  if (!lines.empty()) {
    bool inLine = lines.back().end == RawLine::End::EndOfData;
    where = (inLine ? "in line " : "after line ") + std::to_string(lines.size());
  }
  return "a Ctrl-Z (character 26) " + where + " ends the data: the game reads nothing after it";
}

std::string describeUnreadLines(int count) {
  // One surplus line is named alone, since a range would start and end at the same number.
  if (count == kQuiltCount + 1) return "line " + std::to_string(count) + " is never read";
  return "lines " + std::to_string(kQuiltCount + 1) + "-" + std::to_string(count) +
         " are never read";
}

}  // namespace

std::vector<DataFileFinding> checkDataFile(std::string_view content) {
  std::vector<DataFileFinding> findings;
  // Editors that save "UTF-8 with BOM" put it there; the game would read it as
  // part of the first number. Named once, then the rest is checked as if gone.
  if (content.starts_with(kByteOrderMark)) {
    findings.push_back({DataFileFinding::Kind::Problem, 1, 1,
                        "the file starts with a UTF-8 byte-order mark (bytes EF BB BF), which "
                        "the game reads as part of the first number: save the file without it"});
    content.remove_prefix(kByteOrderMark.size());
  }
  // Without a Ctrl-Z this is npos, and substr then takes the whole content.
  auto endOfData = content.find(kEndOfData);
  std::vector<RawLine> lines = splitLines(content.substr(0, endOfData));
  int count = static_cast<int>(lines.size());
  for (int index = 0; index < std::min(count, kQuiltCount); ++index) {
    LineChecker(index + 1, findings).check(lines[index].text);
    // A note, not a problem: it alone does not make hasProblems true.
    if (lines[index].end == RawLine::End::CrOnly)
      findings.push_back({DataFileFinding::Kind::Note, index + 1, 0,
                          "the line ends in CR without LF; the game reads it, but the layout "
                          "asks for CR LF"});
  }
  checkLineFeedsOnly(lines, findings);
  // Mentioned only when lines are missing, where it may explain the shortage; a Ctrl-Z after
  // enough lines passes without a word.
  if (endOfData != std::string_view::npos && count < kQuiltCount)
    findings.push_back({DataFileFinding::Kind::Note, 0, 0, describeEndOfData(lines)});
  if (count < kQuiltCount)
    findings.push_back({DataFileFinding::Kind::Problem, 0, 0,
                        "the file holds " + std::to_string(count) +
                            (count == 1 ? " quilt line" : " quilt lines") + ", the game needs " +
                            std::to_string(kQuiltCount) + ": it ends when it tries to read quilt " +
                            std::to_string(count + 1)});
  if (count > kQuiltCount)
    findings.push_back(
        {DataFileFinding::Kind::Note, 0, 0,
         describeUnreadLines(count) + ": the game plays the first " + std::to_string(kQuiltCount)});
  return findings;
}

QuiltLineReading readQuiltLine(std::string_view line) {
  // Only a full CR LF is taken off. A line that ends in LF alone keeps it and is refused just
  // below.
  if (line.ends_with("\r\n")) line.remove_suffix(2);
  QuiltLineReading reading;
  if (line.find_first_of("\r\n\x1A") != std::string_view::npos) {
    reading.problems.push_back({DataFileFinding::Kind::Problem, 1, 0,
                                "a quilt is one line: this text holds a line end or a Ctrl-Z"});
    return reading;
  }
  // The quilt stays empty exactly when the checker found a problem, so callers can test it and
  // then show the problems.
  reading.quilt = LineChecker(1, reading.problems).check(line);
  return reading;
}

// Notes do not count, so a list can hold findings and still give false.
bool hasProblems(const std::vector<DataFileFinding>& findings) {
  return std::any_of(findings.begin(), findings.end(), [](const DataFileFinding& finding) {
    return finding.kind == DataFileFinding::Kind::Problem;
  });
}

// Parts that are 0 are left out: "file:3:7: message", "file:3: message" or "file: message". A
// number is shown only after a line, as it would otherwise be taken for one.
std::string findingForEditors(std::string_view file, const DataFileFinding& finding) {
  std::string where = visibleText(file);
  if (finding.line > 0) where += ":" + std::to_string(finding.line);
  if (finding.line > 0 && finding.number > 0) where += ":" + std::to_string(finding.number);
  const char* kind = finding.kind == DataFileFinding::Kind::Note ? "note: " : "";
  return where + ": " + kind + finding.message;
}

std::string describeFinding(const DataFileFinding& finding) {
  std::string where;
  if (finding.line > 0) where = "line " + std::to_string(finding.line);
  if (finding.line > 0 && finding.number > 0) where += ", number " + std::to_string(finding.number);
  if (!where.empty()) where += ": ";
  std::string prefix = finding.kind == DataFileFinding::Kind::Note ? "note: " : "";
  return prefix + where + finding.message;
}

}  // namespace tesselor
