// The sound library is loaded at the first tone that sounds: a session without
// one never maps it, nor does a player who has switched the sound off. And a
// tone on a machine with neither a sound server nor a sound device leaves
// nothing behind in the player's home or the temporary folder.
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/e2e/game_fixture.h"

namespace tesselor::e2e {
namespace {

using SoundLoadingTest = GameTest;

bool mapsSdl(pid_t pid) {
  std::ifstream maps("/proc/" + std::to_string(pid) + "/maps");
  std::string line;
  while (std::getline(maps, line))
    if (line.find("libSDL2") != std::string::npos) return true;
  return false;
}

bool soundOffShown(const TerminalSession& game) {
  return showsText(game, 2, 32, kSoundOffNotice);
}

TEST_F(SoundLoadingTest, SdlIsMappedAtTheFirstToneThatSounds) {
  TerminalSession& game = startPlaying();  // the harness's dummy audio driver
  EXPECT_FALSE(mapsSdl(game.pid())) << "the title plays no tone";

  game.type("s");
  ASSERT_TRUE(game.waitFor([&] { return soundOffShown(game); })) << game.dump();
  game.type("x");  // a key without a meaning: a tone, were the sound on
  game.type("s");
  ASSERT_TRUE(game.waitFor([&] { return !soundOffShown(game); })) << game.dump();
  EXPECT_FALSE(mapsSdl(game.pid())) << "with the sound off nothing sounded";

  game.type("x");
  EXPECT_TRUE(game.waitFor([&] { return mapsSdl(game.pid()); }, 2s));
}

TEST_F(SoundLoadingTest, TonesWithoutSoundServerOrDeviceLeaveNothingBehind) {
  if (std::filesystem::exists("/dev/snd") || std::filesystem::exists("/run/pulse/native"))
    GTEST_SKIP() << "this machine has sound";
  const TempDir temporary("tesselor-e2e-tmp");
  SessionOptions options = gameOptions();
  // No driver named, and no runtime folder: SDL's own choice would be the sound
  // server's client, which makes its folders on the way to finding no server.
  options.environment = {{"SDL_AUDIODRIVER", ""}, {"TMPDIR", temporary.path().string()}};
  TerminalSession& game = startPlaying(options);
  game.type("x");
  game.press(ArrowKey::Down);  // a bump at the board's edge
  game.waitForQuiet(400ms);
  ASSERT_TRUE(quitAndLeave(game)) << game.dump();

  for (const auto* folder : {&game.home(), &temporary}) {
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder->path()))
      ADD_FAILURE() << "left behind: " << entry.path();
  }
}

}  // namespace
}  // namespace tesselor::e2e
