// WebAudioSink: tones to the page's audio scheduler.
#include "hosts/web/web_audio_sink.h"

#include "hosts/web/browser.h"

namespace tesselor::web {

void WebAudioSink::play(int frequency, double seconds) {
  tesselor_play_tone(frequency, seconds);
}

void WebAudioSink::stop() {
  tesselor_stop_tones();
}

}  // namespace tesselor::web
