// PageAudio: the program's tones as WebAudio square waves, one oscillator per
// tone, each starting when the one before it ends. Browsers allow sound only
// after the player's first key or touch, so the audio context is made then;
// tones before it are not heard.
"use strict";

const kVolume = 0.08;

class PageAudio {
  constructor() {
    this.context = null;
    this.output = null;
    this.endTime = 0;
    this.sounding = new Set();
  }

  // On the first key or touch (and on later ones, in case the browser suspended it).
  resume() {
    if (!this.context) {
      const Context = window.AudioContext || window.webkitAudioContext;
      if (!Context) return;
      this.context = new Context();
      this.output = this.context.createGain();
      this.output.gain.value = kVolume;
      this.output.connect(this.context.destination);
    }
    if (this.context.state === "suspended") this.context.resume();
  }

  play(frequency, seconds) {
    const context = this.context;
    if (!context || context.state !== "running") return;
    const start = Math.max(context.currentTime, this.endTime);
    this.endTime = start + seconds;
    if (frequency <= 0 || seconds <= 0) return; // a rest: only time passes
    const oscillator = context.createOscillator();
    oscillator.type = "square";
    oscillator.frequency.value = frequency;
    oscillator.connect(this.output);
    oscillator.start(start);
    oscillator.stop(start + seconds);
    this.sounding.add(oscillator);
    oscillator.onended = () => this.sounding.delete(oscillator);
  }

  stop() {
    for (const oscillator of this.sounding) oscillator.stop();
    this.sounding.clear();
    this.endTime = 0;
  }
}
