// Reading the readable quilt source, with a message for every mistake in it.
#include "tools/quilts/quilt_source.h"

#include <charconv>

#include "tools/quilts/patch_rules.h"

namespace tesselor {
namespace {

// A letter's index is its colour, so the order matters: 'r' is at 4 and 'R' eight further on, at
// 12.
constexpr std::string_view kLetters = "kbgcrmywKBGCRMYW";
// The space belongs to the word: a trimmed line holding just "quilt" is not taken as a name line.
constexpr std::string_view kQuiltWord = "quilt ";
constexpr std::string_view kPointsWord = "points ";

// Dropping '\r' as well lets sources with Windows line ends read the same.
std::string_view trimmed(std::string_view text) {
  auto first = text.find_first_not_of(" \t\r");
  if (first == std::string_view::npos) return {};
  auto last = text.find_last_not_of(" \t\r");
  return text.substr(first, last - first + 1);
}

// The number must fill the whole text: "12a", an empty text and a value too big for int all give
// nullopt. A minus sign is accepted, so callers check the range.
std::optional<int> wholeNumberIn(std::string_view text) {
  int value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// The quilt being read, until the next "quilt" line or the end of the source.
struct Draft {
  QuiltDesign design;
  bool hasPointsLine = false;
  int rows = 0;
  // Set by any mistake in the quilt. Reading goes on to collect further errors, but the quilt
  // stays out of the designs.
  bool broken = false;
};

// Takes the lines in order through readLine, then one call of finish, which closes the last quilt
// and gives the result away.
class SourceReader {
 public:
  void readLine(int number, std::string_view line);
  QuiltSource finish();

 private:
  void startQuilt(std::string_view rest);
  void readPoints(std::string_view rest);
  void readRow(std::string_view row);
  void finishQuilt();
  void fail(int line, const std::string& message) {
    result_.errors.push_back("line " + std::to_string(line) + ": " + message);
  }
  // Needs an open draft, and reports at lineNumber_, which finishQuilt points at the name line for
  // a while.
  void failQuilt(const std::string& message) {
    fail(lineNumber_, "quilt " + std::to_string(draft_->design.number) + " (" +
                          draft_->design.name + "): " + message);
    draft_->broken = true;
  }

  QuiltSource result_;
  std::optional<Draft> draft_;
  int lineNumber_ = 0;
  int lastLine_ = 0;
  int quiltsSeen_ = 0;
};

void SourceReader::readLine(int number, std::string_view line) {
  lineNumber_ = lastLine_ = number;
  std::string_view text = trimmed(line);
  if (text.empty() || text.front() == '#') return;
  if (text.starts_with(kQuiltWord)) {
    startQuilt(trimmed(text.substr(kQuiltWord.size())));
  } else if (!draft_) {
    fail(number, "expected a \"quilt N Name\" line, found \"" + std::string(text) + "\"");
  } else if (text.starts_with(kPointsWord)) {
    readPoints(trimmed(text.substr(kPointsWord.size())));
  } else {
    readRow(text);
  }
}

void SourceReader::startQuilt(std::string_view rest) {
  // The previous quilt has to be judged before emplace replaces its draft.
  if (draft_) finishQuilt();
  ++quiltsSeen_;
  draft_.emplace();
  draft_->design.line = lineNumber_;
  auto space = rest.find(' ');
  auto number = wholeNumberIn(rest.substr(0, space));
  draft_->design.number = number.value_or(0);
  // Without a space the whole rest was tried as the number. The test also keeps substr from
  // throwing on npos.
  draft_->design.name = space == std::string_view::npos ? "" : trimmed(rest.substr(space));
  // The expected number is the quilt's position, whatever the earlier ones were called: for quilts
  // numbered 1, 3, 3 just the second is reported.
  if (!number || *number != quiltsSeen_)
    failQuilt("should be numbered " + std::to_string(quiltsSeen_));
  if (draft_->design.name.empty()) failQuilt("has no name");
}

void SourceReader::readPoints(std::string_view rest) {
  auto points = wholeNumberIn(rest);
  if (draft_->hasPointsLine) {
    failQuilt("has a second points line");
  } else if (!points || *points < 0 || *points > kMaxPoints) {
    failQuilt("points must be a whole number 0-" + std::to_string(kMaxPoints) + ", found \"" +
              std::string(rest) + "\"");
  } else {
    draft_->design.quilt.points = *points;
  }
  // Set even when the value was refused, so that finishQuilt does not also report a missing points
  // line.
  draft_->hasPointsLine = true;
}

void SourceReader::readRow(std::string_view row) {
  // Rows with mistakes count too, so a row of the wrong length does not lead to a second message
  // about too few rows.
  int rowNumber = ++draft_->rows;
  if (rowNumber > kGridSize) {
    // Reported at row 13 alone; rows 14 and on are passed over silently.
    if (rowNumber == kGridSize + 1)
      failQuilt("has more than " + std::to_string(kGridSize) + " rows");
    return;
  }
  if (row.size() != kGridSize) {
    failQuilt("row " + std::to_string(rowNumber) + " has " + std::to_string(row.size()) +
              " colours, needs " + std::to_string(kGridSize));
    return;
  }
  for (int column = 1; column <= kGridSize; ++column) {
    char letter = row[column - 1];
    auto colour = colourOfLetter(letter);
    if (!colour) {
      failQuilt("row " + std::to_string(rowNumber) + ", column " + std::to_string(column) +
                ": unknown colour letter '" + std::string(1, letter) + "'");
      return;
    }
    draft_->design.quilt.colours.at(rowNumber, column) = *colour;
  }
}

// What is missing from a quilt as a whole is reported at its name line.
void SourceReader::finishQuilt() {
  int current = lineNumber_;
  lineNumber_ = draft_->design.line;
  if (!draft_->hasPointsLine) failQuilt("has no points line");
  if (draft_->rows < kGridSize)
    failQuilt("has " + std::to_string(draft_->rows) + " rows, needs " + std::to_string(kGridSize));
  // The spare check needs a fully read grid, so it runs on an unbroken draft. It can break the
  // draft itself, which is why the flag is tested again before the design is kept.
  if (!draft_->broken) {
    if (auto spare = unsafeSpare(draft_->design.quilt.colours))
      failQuilt("some mixes cannot be finished: with the patch at row " +
                std::to_string(spare->row) + ", column " + std::to_string(spare->column) +
                " as the spare, no two patches left on the board are alike");
  }
  if (!draft_->broken) result_.designs.push_back(draft_->design);
  draft_.reset();
  lineNumber_ = current;
}

QuiltSource SourceReader::finish() {
  if (draft_) finishQuilt();
  // Counts name lines, not accepted designs, so a broken quilt does not also make the total wrong.
  if (quiltsSeen_ != kQuiltCount)
    fail(lastLine_, "the source holds " + std::to_string(quiltsSeen_) + " quilts, the game plays " +
                        std::to_string(kQuiltCount));
  // A member is not moved by a plain return, so the move avoids copying the lists. The reader is
  // spent afterwards.
  return std::move(result_);
}

}  // namespace

std::optional<int> colourOfLetter(char letter) {
  auto at = kLetters.find(letter);
  if (at == std::string_view::npos) return std::nullopt;
  return static_cast<int>(at);
}

// A colour outside 0-15 makes at() throw std::out_of_range; a negative one turns into a huge index
// and throws too.
char letterOfColour(int colour) {
  return kLetters.at(colour);
}

QuiltSource parseQuiltSource(std::string_view text) {
  SourceReader reader;
  int number = 0;
  while (!text.empty()) {
    auto end = text.find('\n');
    reader.readLine(++number, text.substr(0, end));
    // A final line without '\n' is still read, and a '\n' at the very end adds no empty line.
    text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 1);
  }
  return reader.finish();
}

}  // namespace tesselor
