// WebAudioSink: the speaker's tones as WebAudio square waves, scheduled by the page
// one after another exactly as the speaker hands them over.
#pragma once

#include "console/speaker.h"

namespace tesselor::web {

class WebAudioSink : public ToneSink {
 public:
  void play(int frequency, double seconds) override;
  void stop() override;
};

}  // namespace tesselor::web
