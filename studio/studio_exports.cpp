// The studio's WebAssembly entry points, called from the page with C strings.
// Each answer stays valid until the next call: the page reads it at once.
#include <cstdint>
#include <string>

#include "studio/studio_answers.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#define STUDIO_EXPORT extern "C" EMSCRIPTEN_KEEPALIVE
#else
#define STUDIO_EXPORT extern "C"
#endif

namespace {

std::string lastAnswer;

const char* answer(std::string text) {
  lastAnswer = std::move(text);
  return lastAnswer.c_str();
}

}  // namespace

STUDIO_EXPORT const char* studio_report(const char* line) {
  return answer(tesselor::studio::reportAnswer(line));
}

STUDIO_EXPORT const char* studio_share(const char* line, const char* name) {
  return answer(tesselor::studio::shareAnswer(line, name));
}

STUDIO_EXPORT const char* studio_open_link(const char* link) {
  return answer(tesselor::studio::linkAnswer(link));
}

STUDIO_EXPORT const char* studio_from_picture(const std::uint8_t* rgba, int width, int height) {
  return answer(tesselor::studio::pictureAnswer(rgba, width, height));
}

STUDIO_EXPORT const char* studio_data_file(const char* lines) {
  return answer(tesselor::studio::dataFileAnswer(lines));
}

STUDIO_EXPORT const char* studio_import(const char* bytes, int length) {
  return answer(tesselor::studio::importAnswer({bytes, static_cast<std::size_t>(length)}));
}
