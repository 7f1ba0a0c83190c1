// The game flow: the four steps (startUp, openQuiltData, nextQuilt, saveAndExit)
// run as a loop over the next step, the failure routes that catch run-time
// failures, and every way the program ends with its exit status.
#pragma once

#include <optional>
#include <string>

#include "console/console.h"
#include "console/failure.h"
#include "console/keyboard.h"
#include "files/aid_options.h"
#include "files/quilt_data_file.h"
#include "files/saved_game.h"
#include "game/play_aids.h"
#include "game/step.h"
#include "rules/game_state.h"

namespace tesselor {

inline constexpr int kExitNormal = 0;
inline constexpr int kExitDataFileMissing = 1;
inline constexpr int kExitDisplayIncompatible = 1;
inline constexpr int kExitNotSaved = 1;
inline constexpr int kExitFailureReport = 2;
inline constexpr int kExitSignalBase = 128;  // plus the signal that ended the game
inline constexpr int kExitTerminalGone = 1;
inline constexpr int kExitUnknownTerminal = 1;  // before the game starts: nothing to draw on

enum class FailureRoute { None, DisplayFailure, ProgressFile, QuiltData };

// What became of a save: the quilt it holds, and why it failed (empty: saved).
struct SaveOutcome {
  int quiltNumber = 0;
  std::string failure;
  bool operator==(const SaveOutcome&) const = default;
};

// What a player who leaves keeps, by where the game is: what a quit key saves,
// and what a player who leaves without one keeps at each stretch of the game.
enum class KeepOnLeaving {
  Nothing,
  NewQuilt,     // a new quilt mixed, before its play starts: that quilt
  QuiltInPlay,  // the move loop, and a quit key: that quilt, as it stands
  NextQuilt,    // a quilt done, at its Enter prompt: the next one, as Enter then Q
  FirstQuilt,   // the congratulations screen: quilt 1, as its key then Q
};

class GameFlow {
 public:
  // The aids the player turned on; the records are kept whatever they are.
  explicit GameFlow(Console& console, const AidOptions& aids = {})
      : console_(console), quiltData_(console.files), aids_(aids.hints) {}
  // Runs the game from start-up to its end; the exit status.
  int run();
  const GameState& state() const { return state_; }
  // The hints and records, for a host that shows them beside the game.
  PlayAids& aids() { return aids_; }
  // The player left without a quit key (a signal, or the terminal gone).
  bool leftWithoutQuitKey() const { return leftWithoutQuitKey_; }
  // The last save this run made, whether on a quit key or on the way out.
  const std::optional<SaveOutcome>& lastSave() const { return lastSave_; }
  // Saves what leaving now would keep, byte for byte, while the game stays where
  // it is (a web page that is hidden may never be shown again): the quilt in play
  // as it stands, a new quilt mixed as its play would start, and after a quilt
  // (or all fifty) the next quilt as the game will deal it. A save that fails is
  // left for the way out to report.
  void keepWithoutLeaving();

 private:
  Step runStep(Step step);
  Step startUp();
  Step openQuiltData();
  Step nextQuilt();
  void resumeFrom(const SavedGame& saved);
  bool loadNextQuilt();
  void loadTarget(bool resumed);
  Step play();
  Step saveAndExit();

  // Leaving: a stretch of a step during which the player may leave gives its
  // result, or nullopt once the player has left and the game has ended.
  template <typename Stretch>
  auto unlessLeaving(KeepOnLeaving keep, Stretch stretch);
  Step leave(const HostInterrupt& interrupt, KeepOnLeaving keep);
  // The one place that decides what a player who leaves keeps, and saves it; why
  // the save failed, if it did.
  std::optional<RuntimeFailure> saveKept(KeepOnLeaving what);
  std::optional<RuntimeFailure> keepNextQuilt();
  std::optional<RuntimeFailure> keepFirstQuilt();
  std::optional<RuntimeFailure> keepNewQuilt();
  std::optional<RuntimeFailure> saveQuiltInPlay();
  // Keeping in place (keep_in_place.cpp).
  void saveWhileGoingOn(const GameState& state);
  std::optional<GameState> quiltAfterThis(bool pastTheLast);
  void openNextQuiltAside(bool firstQuilt);

  // The failure mechanism: one route in force, and a flag while it runs.
  void installRoute(FailureRoute route) { route_ = route; }
  bool enterRoute();
  Step runRoute();
  Step resumeAt(Step step);
  Step endProgram(int exitStatus);
  Step endWithReport(const RuntimeFailure& failure);

  Step displayFailureRoute();
  Step progressFileRoute();
  Step quiltDataRoute();

  static constexpr int kQuiltCount = 50;
  static constexpr PatchPosition kNewOpenPatch{11, 1};

  Console& console_;
  QuiltDataFile quiltData_;
  GameState state_;
  PlayAids aids_;
  FailureRoute route_ = FailureRoute::None;
  bool routeRunning_ = false;
  bool keepOldSave_ = false;  // a save was there at start but could not be taken
  KeepOnLeaving stretch_ = KeepOnLeaving::Nothing;  // what the stretch in hand keeps
  int exitStatus_ = kExitNormal;
  bool leftWithoutQuitKey_ = false;
  std::optional<SaveOutcome> lastSave_;
};

// The whole game on the given console; returns the exit status.
int runGame(Console& console);

}  // namespace tesselor
