// Choosing the shortest cursor motion.
#include "hosts/terminal/cursor_motion.h"

#include <initializer_list>

namespace tesselor::host {
namespace {

// Beyond this many single steps a counted move or an address is always shorter.
constexpr int kMostSteps = 8;

std::string repeated(const std::string& step, int times) {
  if (step.empty() || times > kMostSteps) return {};
  std::string out;
  for (int i = 0; i < times; ++i) out += step;
  return out;
}

// The shortest of the candidates that exist ("" stands for one the terminal lacks).
std::string shortest(std::initializer_list<std::string_view> candidates) {
  std::string_view best;
  for (std::string_view candidate : candidates) {
    if (!candidate.empty() && (best.empty() || candidate.size() < best.size())) best = candidate;
  }
  return std::string(best);
}

std::string vertical(const ControlStrings& s, int from, int to) {
  if (from == to) return {};
  const int n = to - from;
  if (n > 0) return shortest({repeated(s.down(), n), s.down(n), s.row(to)});
  return shortest({repeated(s.up(), -n), s.up(-n), s.row(to)});
}

std::string horizontal(const ControlStrings& s, int from, int to) {
  if (from == to) return {};
  const int n = to - from;
  if (n > 0) return shortest({repeated(s.right(), n), s.right(n), s.column(to)});
  std::string fromLeftEdge = s.carriageReturn();
  if (to > 0) {
    const std::string rest = shortest({s.right(to), s.column(to)});
    fromLeftEdge = rest.empty() ? std::string() : fromLeftEdge + rest;
  }
  return shortest({repeated(s.left(), -n), s.left(-n), s.column(to), fromLeftEdge});
}

}  // namespace

MotionParts motionParts(const ControlStrings& s, CursorPlace from, CursorPlace to) {
  return {vertical(s, from.row, to.row), horizontal(s, from.column, to.column),
          s.moveTo(to.row, to.column)};
}

std::string cursorMotion(const MotionParts& parts, CursorPlace from, CursorPlace to,
                         std::string_view rewrite) {
  if (from == to) return {};
  // Rewriting is one more way across to the right, first among equals.
  std::string_view across = parts.across;
  if (to.column > from.column && !rewrite.empty() &&
      (across.empty() || rewrite.size() <= across.size())) {
    across = rewrite;
  }
  const bool stepsExist =
      (from.row == to.row || !parts.down.empty()) && (from.column == to.column || !across.empty());
  if (stepsExist && parts.down.size() + across.size() < parts.absolute.size()) {
    return parts.down + std::string(across);
  }
  return parts.absolute;
}

}  // namespace tesselor::host
