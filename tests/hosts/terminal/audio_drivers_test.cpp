// Which audio back-ends the game lets SDL try: the player's choice alone, else
// only those whose server socket or device is there.
#include "hosts/terminal/audio_drivers.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tesselor::host {
namespace {

using Drivers = std::vector<std::string>;

// The braces fill SoundPlaces by position. The three flags share a type, so reordering those
// members would still compile and silently mix up the servers.
SoundPlaces offering(bool pulse, bool pipewire, bool alsa, std::string requested = "") {
  return {std::move(requested), pulse, pipewire, alsa};
}

TEST(AudioDriversTest, PlayersChoiceAloneElseWhatIsThereBestFirst) {
  struct Case {
    SoundPlaces places;
    Drivers expected;
  };
  // A request replaces the whole list: "disk" comes back alone although two back-ends are there.
  // With no request and nothing found, the list is empty.
  const Case cases[] = {
      {offering(false, false, false), {}},
      {offering(true, false, true, "disk"), {"disk"}},
      {offering(true, true, true), {"pulseaudio", "pipewire", "alsa"}},
      {offering(false, true, false), {"pipewire"}},
      {offering(false, false, true), {"alsa"}},
  };
  for (const Case& c : cases) EXPECT_EQ(audioDriversToTry(c.places), c.expected);
}

// Sets the sound variables for one test and puts the old values back.
class SoundEnvironment : public testing::Test {
 protected:
  // TearDown pairs these names with saved_ by index, so SetUp must save exactly one entry for each
  // name, in this order.
  static constexpr const char* kNames[] = {"SDL_AUDIODRIVER",    "PULSE_SERVER",
                                           "PULSE_RUNTIME_PATH", "XDG_RUNTIME_DIR",
                                           "PIPEWIRE_REMOTE",    "PIPEWIRE_RUNTIME_DIR"};
  void SetUp() override {
    // The variables and the temporary folder cannot hide a socket at this fixed path, so the
    // checks that expect no server could not be relied on.
    if (std::filesystem::exists("/run/pulse/native")) GTEST_SKIP() << "a system sound server runs";
    for (const char* name : kNames) {
      const char* value = getenv(name);
      // The value is copied before unsetenv, which may invalidate the pointer from getenv. An
      // empty optional means the variable was unset, which differs from set but empty.
      saved_.emplace_back(value ? std::optional<std::string>(value) : std::nullopt);
      unsetenv(name);
    }
    // The process id keeps test processes running at the same time out of each other's folders.
    folder_ =
        std::filesystem::temp_directory_path() / ("tesselor_runtime_" + std::to_string(getpid()));
    std::filesystem::create_directories(folder_);
    setenv("XDG_RUNTIME_DIR", folder_.c_str(), 1);
  }
  void TearDown() override {
    // GoogleTest calls this even when SetUp skipped. Then saved_ is empty, and counting by it
    // leaves the environment untouched.
    for (std::size_t i = 0; i < saved_.size(); ++i) {
      if (saved_[i])
        setenv(kNames[i], saved_[i]->c_str(), 1);
      else
        unsetenv(kNames[i]);
    }
    std::filesystem::remove_all(folder_);
  }

  // A listening-ready socket file, as a server leaves it.
  void makeSocket(const std::filesystem::path& path) {
    std::filesystem::create_directories(path.parent_path());
    const int fd = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The copy stops one byte short of the zeroed array, so the path stays terminated. A longer
    // path would be cut, so the temporary folder's path must be short.
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0) << path;
    // Closing the descriptor leaves the socket file that bind made. Nothing listens on it, so a
    // search that tried to connect would not find it.
    close(fd);
  }

  std::filesystem::path folder_;
  std::vector<std::optional<std::string>> saved_;
};

TEST_F(SoundEnvironment, ServersAreFoundByTheirSocketsNotByStaleFiles) {
  EXPECT_FALSE(findSoundPlaces().pulseServer);
  EXPECT_FALSE(findSoundPlaces().pipewireSocket);

  std::filesystem::create_directories(folder_ / "pulse");
  std::ofstream(folder_ / "pulse/native") << "left by a crash";
  std::ofstream(folder_ / "pipewire-0") << "left by a crash";
  EXPECT_FALSE(findSoundPlaces().pulseServer);
  EXPECT_FALSE(findSoundPlaces().pipewireSocket);

  // The plain files must go first, because bind fails on a path that already exists.
  std::filesystem::remove(folder_ / "pulse/native");
  std::filesystem::remove(folder_ / "pipewire-0");
  makeSocket(folder_ / "pulse/native");
  makeSocket(folder_ / "pipewire-0");
  EXPECT_TRUE(findSoundPlaces().pulseServer);
  EXPECT_TRUE(findSoundPlaces().pipewireSocket);
}

// Nothing lies at the default pulse/native or pipewire-0, so both finds depend on the variables.
// PULSE_RUNTIME_PATH gives the folder that holds native, while PIPEWIRE_REMOTE gives the socket
// itself.
TEST_F(SoundEnvironment, VariablesNameTheServerOrWhereItsSocketIs) {
  makeSocket(folder_ / "elsewhere/native");
  makeSocket(folder_ / "mine");
  setenv("PULSE_RUNTIME_PATH", (folder_ / "elsewhere").c_str(), 1);
  setenv("PIPEWIRE_REMOTE", (folder_ / "mine").c_str(), 1);
  EXPECT_TRUE(findSoundPlaces().pulseServer);
  EXPECT_TRUE(findSoundPlaces().pipewireSocket);

  // This takes away the socket found above, so the next true answer for pulseServer comes from
  // PULSE_SERVER alone.
  unsetenv("PULSE_RUNTIME_PATH");
  setenv("PULSE_SERVER", "tcp:sound.example:4713", 1);  // only the client can tell
  setenv("SDL_AUDIODRIVER", "disk", 1);
  const SoundPlaces places = findSoundPlaces();
  EXPECT_TRUE(places.pulseServer);
  EXPECT_EQ(places.requested, "disk");
}

}  // namespace
}  // namespace tesselor::host
