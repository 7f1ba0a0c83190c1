// tesselor_move_floor: the system calls of one move of the game and nothing
// else, so the bench can show how much of the game's CPU per move is the
// kernel's waking, reading and writing. In raw mode it waits for a key, reads
// it, writes a frame, pauses 50 ms the way the game does (a poll on the keys
// that ends a little short, then an exact sleep) and writes a second frame.
#include <poll.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <string_view>

namespace {

constexpr long kPauseNanos = 50'000'000;
constexpr std::string_view kFrame = "\r\x1b[38;5;21m\xE2\x96\x88\xE2\x96\x88 moved \x1b[m";

timespec after(const timespec& start, long nanos) {
  const long total = start.tv_nsec + nanos;
  return {start.tv_sec + total / 1'000'000'000, total % 1'000'000'000};
}

void pauseLikeTheGame() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  const timespec end = after(now, kPauseNanos);
  pollfd keys{STDIN_FILENO, POLLIN, 0};
  const timespec shortOfIt{0, kPauseNanos - kPauseNanos / 200};
  ppoll(&keys, 1, &shortOfIt, nullptr);
  clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &end, nullptr);
}

}  // namespace

int main() {
  termios modes{};
  if (tcgetattr(STDIN_FILENO, &modes) != 0) return 1;
  cfmakeraw(&modes);
  tcsetattr(STDIN_FILENO, TCSANOW, &modes);
  if (write(STDOUT_FILENO, "ready\r\n", 7) < 0) return 1;
  for (;;) {
    pollfd keys{STDIN_FILENO, POLLIN, 0};
    ppoll(&keys, 1, nullptr, nullptr);
    char key[64];
    if (read(STDIN_FILENO, key, sizeof key) <= 0) return 0;
    if (key[0] == 'q') return 0;
    if (write(STDOUT_FILENO, kFrame.data(), kFrame.size()) < 0) return 1;
    pauseLikeTheGame();
    if (write(STDOUT_FILENO, kFrame.data(), kFrame.size()) < 0) return 1;
  }
}
