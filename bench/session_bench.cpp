// tesselor_bench: whole-process figures of the real game, played in a
// pseudo-terminal of 80 x 25 with 256 colours, each printed beside its goal.
// Exits 1 when a goal is missed.
//
// usage: tesselor_bench GAME TESLR.DAT
#include <stdlib.h>

#include <algorithm>
#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

#include "game_screens.h"
#include "process_stats.h"
#include "terminal_session.h"

namespace tesselor::bench {
namespace {

using e2e::TerminalSession;
using Clock = TerminalSession::Clock;
using namespace std::chrono_literals;

constexpr auto kIdleTime = 10s;
constexpr auto kPause = 50ms;  // the pause between a move's two frames
constexpr int kFirstFrameRuns = 5;
constexpr int kMoveCycles = 6;  // up, right, down, left: back where it started, no bump
constexpr auto kMoveSettled = 150ms;

struct Figure {
  std::string name;
  double value;
  std::string unit;
  double goal;
  bool atMost;  // the goal is "<=" rather than "<"
  std::string detail;
  bool met() const { return atMost ? value <= goal : value < goal; }
};

struct Paths {
  std::string game;
  std::string quiltData;
};

e2e::SessionOptions sessionOptions(const Paths& paths) {
  e2e::SessionOptions options;
  options.program = paths.game;
  options.copyFiles.push_back(paths.quiltData);
  if (const char* driver = getenv("SDL_AUDIODRIVER"))
    options.environment = {{"SDL_AUDIODRIVER", driver}};
  for (const char* name : {"XDG_RUNTIME_DIR", "PULSE_SERVER"})
    if (const char* value = getenv(name)) options.environment.emplace_back(name, value);
  return options;
}

double median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values.empty() ? 0 : values[values.size() / 2];
}

double milliseconds(Clock::duration d) {
  return std::chrono::duration<double, std::milli>(d).count();
}

[[noreturn]] void giveUp(const std::string& why, const TerminalSession& session) {
  std::cerr << "tesselor_bench: " << why << session.dump() << "\n";
  std::exit(2);
}

// CPU the process has used when the title's first frame (splash, frame and all
// 36 blocks) is on the terminal; the game then sleeps in its first pause.
Figure firstFrameCpu(const Paths& paths) {
  std::vector<double> runs;
  for (int run = 0; run < kFirstFrameRuns; ++run) {
    TerminalSession session(sessionOptions(paths));
    if (!session.waitFor([&] { return session.model().cellColour(18, 25) > 0; }))
      giveUp("the title's blocks never came", session);
    runs.push_back(cpuSeconds(session.pid()).value_or(0) * 1000);
  }
  const auto [low, high] = std::minmax_element(runs.begin(), runs.end());
  return {"CPU time to the first title frame",
          median(runs),
          "ms",
          20,
          false,
          "median of " + std::to_string(kFirstFrameRuns) + ", " +
              std::to_string(*low).substr(0, 5) + " to " + std::to_string(*high).substr(0, 5)};
}

// Which threads used the CPU between two readings, in milliseconds.
std::string threadShares(const std::vector<ThreadCpu>& before,
                         const std::vector<ThreadCpu>& after) {
  std::string shares;
  for (const ThreadCpu& thread : after) {
    double earlier = 0;
    for (const ThreadCpu& old : before)
      if (old.name == thread.name) earlier = old.seconds;
    shares +=
        ", " + thread.name + " " + std::to_string(int((thread.seconds - earlier) * 1000)) + " ms";
  }
  return shares;
}

Figure idleCpu(TerminalSession& session) {
  const auto threadsBefore = threadCpu(session.pid());
  const double before = cpuSeconds(session.pid()).value_or(0);
  const std::size_t bytes = session.bytesWritten();
  const auto start = Clock::now();
  while (Clock::now() - start < kIdleTime) session.pump(100ms);
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  const double used = cpuSeconds(session.pid()).value_or(0) - before;
  return {"CPU while waiting at the play screen",
          used / seconds * 100,
          "% of a core",
          0.1,
          false,
          std::to_string(used * 1000).substr(0, 5) + " ms in " +
              std::to_string(seconds).substr(0, 4) + " s, " +
              std::to_string(session.bytesWritten() - bytes) + " bytes written" +
              threadShares(threadsBefore, threadCpu(session.pid()))};
}

struct MoveFigures {
  std::vector<double> bytes;
  std::vector<double> lateness;  // ms beyond the pause, key to the last frame's last byte
};

MoveFigures playMoves(TerminalSession& session) {
  static constexpr e2e::ArrowKey kCycle[] = {e2e::ArrowKey::Up, e2e::ArrowKey::Right,
                                             e2e::ArrowKey::Down, e2e::ArrowKey::Left};
  MoveFigures figures;
  for (int move = 0; move < 4 * kMoveCycles; ++move) {
    const std::size_t before = session.bytesWritten();
    const auto pressed = Clock::now();
    session.press(kCycle[move % 4]);
    if (!session.waitFor([&] { return session.bytesWritten() > before; }, 1s))
      giveUp("a move drew nothing", session);
    session.waitForQuiet(kMoveSettled);
    if (e2e::quiltPromptShown(session)) break;  // a chance match ends the quilt
    figures.bytes.push_back(static_cast<double>(session.bytesWritten() - before));
    figures.lateness.push_back(milliseconds(session.lastOutputTime() - pressed - kPause));
  }
  if (figures.bytes.size() < 2) giveUp("too few moves before the quilt ended", session);
  return figures;
}

std::string audioNote(pid_t pid) {
  const auto names = threadNames(pid);
  const bool audio = std::any_of(names.begin(), names.end(),
                                 [](const std::string& n) { return n.rfind("SDLAudio", 0) == 0; });
  const char* driver = getenv("SDL_AUDIODRIVER");
  return std::string("audio driver ") + (driver ? driver : "dummy") +
         (audio ? ", device open" : ", NO audio device open");
}

std::vector<Figure> playSession(const Paths& paths) {
  TerminalSession session(sessionOptions(paths));
  if (!e2e::startPlaying(session)) giveUp("the play screen never came", session);
  session.waitForQuiet(300ms);
  std::vector<Figure> figures = {idleCpu(session)};

  const MoveFigures moves = playMoves(session);
  // The first move also blanks the instruction line; the others are plain moves.
  const std::vector<double> plain(moves.bytes.begin() + 1, moves.bytes.end());
  figures.push_back({"bytes written per move, both frames", median(plain), "bytes", 300, true,
                     "median of " + std::to_string(plain.size()) + ", max " +
                         std::to_string(int(*std::max_element(plain.begin(), plain.end()))) +
                         ", first move " + std::to_string(int(moves.bytes.front()))});
  figures.push_back(
      {"key to the move's last frame, beyond the pause", median(moves.lateness), "ms", 1, true,
       "median of " + std::to_string(moves.lateness.size()) + ", max " +
           std::to_string(*std::max_element(moves.lateness.begin(), moves.lateness.end()))
               .substr(0, 5)});

  const long peak = peakResidentKiB(session.pid()).value_or(0);
  figures.push_back(
      {"peak resident memory (VmHWM)", peak / 1024.0, "MiB", 16, false, audioNote(session.pid())});
  session.type("q");
  if (session.waitFor([&] { return e2e::showsText(session, 18, 8, e2e::kExitPrompt); }))
    session.type(" ");
  session.waitForExit();
  return figures;
}

bool report(const std::vector<Figure>& figures) {
  bool all = true;
  for (const Figure& f : figures) {
    std::printf("%-48s %9.3f %-12s goal %s %g  %-6s (%s)\n", f.name.c_str(), f.value,
                f.unit.c_str(), f.atMost ? "<=" : "<", f.goal, f.met() ? "met" : "MISSED",
                f.detail.c_str());
    all = all && f.met();
  }
  return all;
}

}  // namespace
}  // namespace tesselor::bench

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: tesselor_bench GAME TESLR.DAT\n";
    return 2;
  }
  const tesselor::bench::Paths paths{argv[1], argv[2]};
  std::vector<tesselor::bench::Figure> figures = {tesselor::bench::firstFrameCpu(paths)};
  for (auto& figure : tesselor::bench::playSession(paths)) figures.push_back(figure);
  return tesselor::bench::report(figures) ? 0 : 1;
}
