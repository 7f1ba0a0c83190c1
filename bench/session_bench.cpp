// tesselor_bench: whole-process figures of the real game, played in a
// pseudo-terminal of 80 x 25 (and 40 x 25) with 256 colours, each printed beside
// its goal and, when greed is installed, beside the same figure for greed played
// in the same harness, with the ratio of the two. Exits 1 when a goal is missed.
//
// usage: tesselor_bench GAME TESLR.DAT [--installed COMMAND] [--greed PATH]
//                       [--test-command SECONDS CORES]
#include <stdlib.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "bench/figures.h"
#include "bench/greed_moves.h"
#include "bench/process_stats.h"
#include "bench/syscall_counter.h"
#include "tests/harness/game_screens.h"
#include "tests/harness/terminal_session.h"
#include "tests/support/temp_dir.h"

namespace tesselor::bench {
namespace {

using e2e::TerminalSession;
using Clock = TerminalSession::Clock;
using namespace std::chrono_literals;

constexpr auto kIdleTime = 10s;
constexpr int kStarts = 15;       // of each game, interleaved
constexpr int kRounds = 5;        // sessions of moves of each program, interleaved
constexpr int kMoves = 24;        // timed, after one move to warm up
constexpr int kTracedMoves = 12;  // with the system calls counted
constexpr auto kMoveSettled = 150ms;

// One game as the bench drives it.
struct Subject {
  std::string name;
  e2e::SessionOptions options;
  std::function<bool(const TerminalSession&)> firstFrameShown;
  std::function<bool(TerminalSession&)> startPlaying;
  // Types the keys of move number `move`; false when the game cannot go on.
  std::function<bool(TerminalSession&, int move)> move;
  std::chrono::milliseconds pause{0};  // between a move's frames
};

Subject tesselor(const std::string& game, const std::string& quiltData, int columns) {
  Subject subject;
  subject.name = "TESSELOR";
  subject.options.program = game;
  subject.options.columns = columns;
  subject.options.copyFiles.push_back(quiltData);
  for (const char* name :
       {"SDL_AUDIODRIVER", "ALSA_CONFIG_PATH", "XDG_RUNTIME_DIR", "PULSE_SERVER"})
    if (const char* value = getenv(name)) subject.options.environment.emplace_back(name, value);
  // The title's first frame: the splash, the frame and all 36 blocks.
  subject.firstFrameShown = [](const TerminalSession& s) {
    return s.model().cellColour(18, 25) > 0;
  };
  subject.startPlaying = [](TerminalSession& s) { return e2e::startPlaying(s); };
  // Up, right, down, left: back where it started, never a bump.
  subject.move = [](TerminalSession& s, int move) {
    static constexpr e2e::ArrowKey kCycle[] = {e2e::ArrowKey::Up, e2e::ArrowKey::Right,
                                               e2e::ArrowKey::Down, e2e::ArrowKey::Left};
    if (e2e::quiltPromptShown(s)) return false;  // a chance match ended the quilt
    s.press(kCycle[move % 4]);
    return true;
  };
  subject.pause = 50ms;
  return subject;
}

// The installed command as a player runs it: the game that first goes to the
// player's game folder and checks the shipped copies there. The folder is seeded
// by a first start, which is not timed: every later start is what the figure is.
Subject installedCommand(const std::string& command, const std::string& dataHome) {
  Subject subject = tesselor(command, "", 80);
  subject.name = "the installed command";
  subject.options.copyFiles.clear();
  subject.options.environment.emplace_back("XDG_DATA_HOME", dataHome);
  return subject;
}

Subject greed(const std::string& program) {
  Subject subject;
  subject.name = "greed";
  subject.options.program = program;
  subject.firstFrameShown = [](const TerminalSession& s) {
    return s.terminal().contains("Greed v") && s.terminal().contains("@");
  };
  subject.startPlaying = [subject](TerminalSession& s) {
    return s.waitFor([&] { return subject.firstFrameShown(s); });
  };
  subject.move = [](TerminalSession& s, int) {
    const auto key = greedMove(s.terminal());
    if (key) s.type(std::string(1, *key));
    return key.has_value();
  };
  return subject;
}

// The move's system calls alone, for what the kernel's part of a move costs.
Subject moveFloor() {
  Subject subject;
  subject.name = "the move's system calls alone";
  subject.options.program = TESSELOR_MOVE_FLOOR;
  subject.firstFrameShown = [](const TerminalSession& s) { return s.terminal().contains("ready"); };
  subject.startPlaying = [subject](TerminalSession& s) {
    return s.waitFor([&] { return subject.firstFrameShown(s); });
  };
  subject.move = [](TerminalSession& s, int) {
    s.press(e2e::ArrowKey::Up);
    return true;
  };
  subject.pause = 50ms;
  return subject;
}

[[noreturn]] void giveUp(const std::string& why, const TerminalSession& session) {
  std::cerr << "tesselor_bench: " << why << session.dump() << "\n";
  std::exit(2);
}

double milliseconds(Clock::duration d) {
  return std::chrono::duration<double, std::milli>(d).count();
}

std::string fixed(double value, int decimals = 2) {
  char text[32];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  return text;
}

struct Starts {
  std::vector<double> cpuMs, bytes;
};

// The CPU is the process's and its children's together: a launcher that runs
// programs before it becomes the game counts them too.
void start(const Subject& subject, Starts& starts) {
  TerminalSession session(subject.options);
  if (!session.waitFor([&] { return subject.firstFrameShown(session); }))
    giveUp(subject.name + "'s first frame never came", session);
  const double children = childrenCpuSeconds(session.pid()).value_or(0);
  starts.cpuMs.push_back((cpuSeconds(session.pid()).value_or(0) + children) * 1000);
  starts.bytes.push_back(static_cast<double>(session.bytesWritten()));
}

struct Moves {
  std::vector<double> bytes;
  std::vector<double> lateness;  // ms beyond the pause, key to the last byte
  std::vector<double> cpuMs;     // each move's, where moves are taken in turns
  double firstBytes = 0;         // the warm-up move
};

// One move: its keys, then everything it draws until kMoveSettled of quiet.
bool playMove(TerminalSession& session, const Subject& subject, int move, Moves& moves) {
  const std::size_t before = session.bytesWritten();
  const auto pressed = Clock::now();
  if (!subject.move(session, move)) return false;
  if (!session.waitFor([&] { return session.bytesWritten() > before; }, 1s))
    giveUp("a move drew nothing", session);
  session.waitForQuiet(kMoveSettled);
  moves.bytes.push_back(static_cast<double>(session.bytesWritten() - before));
  moves.lateness.push_back(milliseconds(session.lastOutputTime() - pressed - subject.pause));
  return true;
}

Moves playMoves(TerminalSession& session, const Subject& subject) {
  Moves warmUp;
  if (!playMove(session, subject, 0, warmUp)) giveUp("no first move", session);
  Moves moves;
  moves.firstBytes = warmUp.bytes.front();
  int move = 1;
  while (move <= kMoves && playMove(session, subject, move, moves)) ++move;
  if (moves.bytes.size() < 4) giveUp("too few moves before the game ended", session);
  return moves;
}

struct Traced {
  int moves = 0;
  double perMove = 0;
  std::string breakdown;
};

// In a session of its own, after a move to warm up, so that no game runs out
// of moves on the way.
Traced tracedMoves(const Subject& subject) {
  TerminalSession session(subject.options);
  if (!subject.startPlaying(session)) giveUp(subject.name + " never came to play", session);
  Moves moves;
  if (!playMove(session, subject, 0, moves)) giveUp("no first move", session);
  SyscallCounter counter(session.pid());
  moves = {};
  for (int move = 1; move <= kTracedMoves; ++move)
    if (!playMove(session, subject, move, moves)) break;
  if (!counter.stop()) giveUp("the game could not be traced", session);
  if (moves.bytes.empty()) giveUp("no move to trace", session);
  const int count = static_cast<int>(moves.bytes.size());
  return {count, double(counter.total()) / count, counter.breakdown()};
}

// What waiting at the play screen costs, over every thread of the process.
struct Idle {
  double cpuPercent = 0;
  long wakeUps = 0;  // context switches of all its threads
  std::string detail;
};

Idle idleCost(TerminalSession& session) {
  const double before = cpuSeconds(session.pid()).value_or(0);
  const long switchesBefore = contextSwitches(session.pid());
  const std::size_t bytes = session.bytesWritten();
  const auto start = Clock::now();
  while (Clock::now() - start < kIdleTime) session.pump(100ms);
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  const double used = cpuSeconds(session.pid()).value_or(0) - before;
  Idle idle;
  idle.cpuPercent = used / seconds * 100;
  idle.wakeUps = contextSwitches(session.pid()) - switchesBefore;
  idle.detail = fixed(used * 1000, 3) + " ms of CPU and " + std::to_string(idle.wakeUps) +
                " wake-ups in " + fixed(seconds, 1) + " s over " +
                std::to_string(threadNames(session.pid()).size()) + " thread(s), " +
                std::to_string(session.bytesWritten() - bytes) + " bytes written";
  return idle;
}

// Everything one game gives in its first session of play.
struct Play {
  Moves moves;
  double peakMiB = 0;
  std::string audio;
  std::optional<Idle> idle;
};

std::string audioNote(pid_t pid) {
  for (const std::string& name : threadNames(pid))
    if (name.rfind("SDLAudio", 0) == 0) return "an audio device open";
  return "no audio device open";
}

Play play(const Subject& subject, bool withIdle) {
  TerminalSession session(subject.options);
  if (!subject.startPlaying(session)) giveUp(subject.name + " never came to play", session);
  session.waitForQuiet(300ms);
  Play play;
  if (withIdle) play.idle = idleCost(session);
  play.moves = playMoves(session, subject);
  play.peakMiB = peakResidentKiB(session.pid()).value_or(0) / 1024.0;
  play.audio = audioNote(session.pid());
  return play;
}

// One program's part in a round of turns.
struct Turns {
  const Subject* subject;
  std::unique_ptr<TerminalSession> session;
  Moves moves;
  bool going = true;
};

// A round: a session of each program, open together, their moves taken in
// turn (A, B, C, A, B, C, ...), each move's CPU read on its own, so that a
// machine busy for a moment weighs on all of them alike. The moves' CPU per
// move in the order of `subjects`.
std::vector<Moves> roundOfTurns(const std::vector<const Subject*>& subjects) {
  std::vector<Turns> players;
  for (const Subject* subject : subjects) {
    Turns turns{subject, std::make_unique<TerminalSession>(subject->options), {}, true};
    if (!subject->startPlaying(*turns.session))
      giveUp(subject->name + " never came to play", *turns.session);
    turns.session->waitForQuiet(300ms);
    if (!playMove(*turns.session, *subject, 0, turns.moves))
      giveUp("no first move", *turns.session);
    turns.moves = {};
    players.push_back(std::move(turns));
  }
  for (int move = 1; move <= kMoves; ++move) {
    for (Turns& turns : players) {
      if (!turns.going) continue;
      const pid_t pid = turns.session->pid();
      const double before = cpuSeconds(pid).value_or(0);
      turns.going = playMove(*turns.session, *turns.subject, move, turns.moves);
      if (turns.going) turns.moves.cpuMs.push_back((cpuSeconds(pid).value_or(0) - before) * 1000);
    }
  }
  std::vector<Moves> moves;
  for (Turns& turns : players) {
    if (turns.moves.bytes.size() < 4) giveUp("too few moves before the game ended", *turns.session);
    moves.push_back(std::move(turns.moves));
  }
  return moves;
}

// Waiting at the play screen once tones have sounded: the open patch starts in
// the bottom left corner, so Left and Down bump, each with its tone. Whatever
// SDL started for them must be gone once they are done.
Idle idleAfterTones(const Subject& game) {
  TerminalSession session(game.options);
  if (!game.startPlaying(session)) giveUp("the game never came to play", session);
  session.waitForQuiet(300ms);
  bool sounded = false;
  for (const e2e::ArrowKey key : {e2e::ArrowKey::Left, e2e::ArrowKey::Down}) {
    session.press(key);
    const auto pressed = Clock::now();
    while (Clock::now() - pressed < 300ms) {
      session.pump(5ms);
      for (const std::string& name : threadNames(session.pid()))
        sounded = sounded || name.rfind("SDLAudio", 0) == 0;
    }
  }
  if (!sounded) giveUp("the bumps played no tone", session);
  session.waitForQuiet(1s);
  return idleCost(session);
}

double mean(const std::vector<double>& values) {
  double sum = 0;
  for (double v : values) sum += v;
  return values.empty() ? 0 : sum / double(values.size());
}

std::string spread(const std::vector<double>& values, int decimals) {
  const auto [low, high] = std::minmax_element(values.begin(), values.end());
  return "median of " + std::to_string(values.size()) + ", " + fixed(*low, decimals) + " to " +
         fixed(*high, decimals);
}

struct Options {
  std::string game, quiltData;
  std::optional<std::string> installed;
  std::optional<std::string> greed;
  std::optional<double> testSeconds;
  int testCores = 0;
};

// Every round's moves of one program, and the CPU per move of each round (the
// median of its moves').
struct Rounds {
  std::vector<double> bytes, lateness, cpuMs;
  void add(const Moves& moves) {
    bytes.insert(bytes.end(), moves.bytes.begin(), moves.bytes.end());
    lateness.insert(lateness.end(), moves.lateness.begin(), moves.lateness.end());
    cpuMs.push_back(median(moves.cpuMs));
  }
};

// Everything measured. The starts are interleaved with greed's, and the moves
// taken in turns with the floor program's and greed's.
struct Runs {
  Starts gameStarts, referenceStarts, installedStarts;
  Play wide, narrow;  // TESSELOR at 80 and at 40 columns: the first round's session
  std::optional<Play> reference;
  Rounds gameRounds, referenceRounds, floorRounds;
  // CPU per move / the floor's, by round: of the medians, and of the means.
  std::vector<double> floorRatios, referenceFloorRatios, meanFloorRatios;
  Traced traced;
  std::optional<Traced> referenceTraced;
  Idle afterTones;
};

void playRounds(const Subject& game, const std::optional<Subject>& reference, Runs& runs) {
  const Subject floor = moveFloor();
  std::vector<const Subject*> subjects{&game, &floor};
  if (reference) subjects.push_back(&*reference);
  for (int round = 0; round < kRounds; ++round) {
    const std::vector<Moves> moves = roundOfTurns(subjects);
    runs.gameRounds.add(moves[0]);
    runs.floorRounds.add(moves[1]);
    runs.floorRatios.push_back(median(moves[0].cpuMs) / median(moves[1].cpuMs));
    runs.meanFloorRatios.push_back(mean(moves[0].cpuMs) / mean(moves[1].cpuMs));
    if (!reference) continue;
    runs.referenceRounds.add(moves[2]);
    runs.referenceFloorRatios.push_back(median(moves[2].cpuMs) / median(moves[1].cpuMs));
  }
}

Runs run(const Options& options) {
  const Subject game = tesselor(options.game, options.quiltData, 80);
  const std::optional<Subject> reference =
      options.greed ? std::optional<Subject>(greed(*options.greed)) : std::nullopt;
  Runs runs;
  TempDir dataHome("tesselor-bench-home");
  std::optional<Subject> installed;
  if (options.installed) {
    installed = installedCommand(*options.installed, dataHome.path().string());
    Starts seeding;
    start(*installed, seeding);
  }
  for (int run = 0; run < kStarts; ++run) {
    start(game, runs.gameStarts);
    if (installed) start(*installed, runs.installedStarts);
    if (reference) start(*reference, runs.referenceStarts);
  }
  runs.wide = play(game, true);
  if (reference) runs.reference = play(*reference, false);
  playRounds(game, reference, runs);
  runs.narrow = play(tesselor(options.game, options.quiltData, 40), false);
  runs.traced = tracedMoves(game);
  if (reference) runs.referenceTraced = tracedMoves(*reference);
  runs.afterTones = idleAfterTones(game);
  return runs;
}

std::vector<Figure> figuresOf(const Runs& runs, const Options& options) {
  const Play& wide = runs.wide;
  const Play& narrow = runs.narrow;
  const Starts& gameStarts = runs.gameStarts;
  auto ref = [&](auto pick) -> std::optional<double> {
    return runs.reference ? std::optional<double>(pick(*runs.reference)) : std::nullopt;
  };
  auto roundsRef = [&](auto pick) -> std::optional<double> {
    return runs.reference ? std::optional<double>(median(pick(runs.referenceRounds)))
                          : std::nullopt;
  };
  auto startRef = [&](auto pick, double scale = 1) -> std::optional<double> {
    if (!runs.reference) return std::nullopt;
    return median(pick(runs.referenceStarts)) / scale;
  };

  std::vector<Figure> figures;
  const Rounds& moves = runs.gameRounds;
  figures.push_back({"bytes per move (both frames), 80 columns", median(moves.bytes), "bytes", 120,
                     spread(moves.bytes, 0) + ", mean " + fixed(mean(moves.bytes), 0) +
                         ", first move " + fixed(wide.moves.firstBytes, 0),
                     roundsRef([](const Rounds& r) { return r.bytes; })});
  figures.push_back({"bytes per move (both frames), 40 columns", median(narrow.moves.bytes),
                     "bytes", 110,
                     spread(narrow.moves.bytes, 0) + ", mean " + fixed(mean(narrow.moves.bytes), 0),
                     std::nullopt});
  figures.push_back({"first title frame", median(gameStarts.bytes) / 1000, "KB", 4,
                     spread(gameStarts.bytes, 0) + " bytes",
                     startRef([](const Starts& s) { return s.bytes; }, 1000)});
  figures.push_back({"CPU to the first title frame", median(gameStarts.cpuMs), "ms", 6,
                     spread(gameStarts.cpuMs, 2),
                     startRef([](const Starts& s) { return s.cpuMs; })});
  if (options.installed) {
    // No more than a fifth above greed's own start; without greed, the game's goal.
    const auto greedStart = startRef([](const Starts& s) { return s.cpuMs; });
    figures.push_back({"CPU to the first title frame, installed command",
                       median(runs.installedStarts.cpuMs), "ms",
                       greedStart ? 1.2 * *greedStart : 6.0,
                       spread(runs.installedStarts.cpuMs, 2) + ", children included" +
                           (greedStart ? ", goal 1.2 x greed's" : ""),
                       greedStart});
  }
  // The floor program makes a move's system calls and nothing else, in the same
  // run: the ratio to it holds on a machine whose speed comes and goes.
  figures.push_back(
      {"CPU per move, to the move's system calls alone", median(runs.floorRatios), "x", 1.15,
       spread(runs.floorRatios, 3) + " in rounds of " + std::to_string(kMoves) + " moves; " +
           fixed(median(moves.cpuMs), 3) + " ms a move (" + spread(moves.cpuMs, 3) +
           "), the floor " + fixed(median(runs.floorRounds.cpuMs), 3) + " ms (" +
           spread(runs.floorRounds.cpuMs, 3) + "); of the rounds' means " +
           fixed(median(runs.meanFloorRatios), 3) + " (" + spread(runs.meanFloorRatios, 3) + ")",
       runs.reference ? std::optional<double>(median(runs.referenceFloorRatios)) : std::nullopt});
  figures.push_back(
      {"system calls per move", runs.traced.perMove, "calls", 8,
       runs.traced.breakdown + " in " + std::to_string(runs.traced.moves) + " moves",
       runs.referenceTraced ? std::optional<double>(runs.referenceTraced->perMove) : std::nullopt});
  figures.push_back({"key to the last byte, beyond the pause", median(moves.lateness), "ms", 0.3,
                     spread(moves.lateness, 3) + "; the floor program's " +
                         fixed(median(runs.floorRounds.lateness), 3) + " ms (" +
                         spread(runs.floorRounds.lateness, 3) + ")",
                     roundsRef([](const Rounds& r) { return r.lateness; })});
  figures.push_back({"peak resident memory at play, no tone yet", wide.peakMiB, "MiB", 4,
                     "VmHWM, " + wide.audio, ref([](const Play& p) { return p.peakMiB; })});
  figures.push_back({"CPU while waiting at the play screen", wide.idle->cpuPercent, "% core", 0.1,
                     wide.idle->detail, std::nullopt});
  figures.push_back({"wake-ups while waiting, after tones", double(runs.afterTones.wakeUps),
                     "in 10 s", 0, runs.afterTones.detail, std::nullopt});
  if (options.testSeconds)
    figures.push_back({"test command (scripts/test) wall time", *options.testSeconds, "s", 120,
                       "on a fresh clone, " + std::to_string(options.testCores) + " cores",
                       std::nullopt});
  return figures;
}

std::optional<Options> parse(int argc, char** argv) {
  if (argc < 3) return std::nullopt;
  Options options;
  options.game = argv[1];
  options.quiltData = argv[2];
  for (int i = 3; i < argc; ++i) {
    if (std::strcmp(argv[i], "--installed") == 0 && i + 1 < argc) {
      options.installed = argv[++i];
    } else if (std::strcmp(argv[i], "--greed") == 0 && i + 1 < argc) {
      options.greed = argv[++i];
    } else if (std::strcmp(argv[i], "--test-command") == 0 && i + 2 < argc) {
      options.testSeconds = std::atof(argv[++i]);
      options.testCores = std::atoi(argv[++i]);
    } else {
      return std::nullopt;
    }
  }
  return options;
}

}  // namespace
}  // namespace tesselor::bench

int main(int argc, char** argv) {
  const auto options = tesselor::bench::parse(argc, argv);
  if (!options) {
    std::cerr << "usage: tesselor_bench GAME TESLR.DAT [--installed COMMAND] [--greed PATH] "
                 "[--test-command SECONDS CORES]\n";
    return 2;
  }
  const auto figures = tesselor::bench::figuresOf(tesselor::bench::run(*options), *options);
  return tesselor::bench::report(figures, options->greed ? "greed" : "") ? 0 : 1;
}
