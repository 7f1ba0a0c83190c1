// The smallest page the game's page can be held against: one frame drawn into a
// canvas, then a wait, built with the same compiler and the same link flags.
#include <emscripten.h>

extern "C" {
void minimal_draw();
void minimal_wait();

EMSCRIPTEN_KEEPALIVE int minimal_run() {
  minimal_draw();
  minimal_wait();
  return 0;
}
}
