// PageAudio: the program's tones as WebAudio square waves, one oscillator per
// tone, each starting when the one before it ends. Browsers allow sound only
// after the player's first key or touch, so the audio context is made then;
// tones before it are not heard. A context may take a while to run (Firefox:
// most of a second at first) or never run (no sound device): tones asked for
// meanwhile wait and are played as soon as it runs, late rather than never.
// Between tones the context is suspended, so that an idle page costs no audio
// processing; the next tone wakes it.
"use strict";

const kVolume = 0.08;
const kMostWaitingTones = 64; // a context that never runs keeps only the latest

class PageAudio {
  constructor() {
    this.context = null;
    this.output = null;
    this.endTime = 0;
    this.waiting = []; // tones asked for while the context is not running
    this.sounding = new Set();
    this.changing = false; // a resume() or suspend() not yet settled
    this.refused = false; // the browser would not run the context (no device)
  }

  // On every key or touch: the first one makes the context, where the browser
  // has one; after a refused start a new key may let it run.
  resume() {
    this.refused = false;
    if (this.context) return;
    const Context = window.AudioContext || window.webkitAudioContext;
    try {
      this.context = Context ? new Context() : null;
    } catch (error) {
      this.context = null; // sound is blocked here: the game plays silent
    }
    if (!this.context) return;
    this.output = this.gain(kVolume);
    this.silence = this.gain(0);
    this.context.onstatechange = () => this.settle();
    this.settle();
  }

  gain(value) {
    const node = this.context.createGain();
    node.gain.value = value;
    node.connect(this.context.destination);
    return node;
  }

  play(frequency, seconds) {
    if (!this.context || this.refused) return;
    this.waiting.push({ frequency, seconds });
    if (this.waiting.length > kMostWaitingTones) this.waiting.shift();
    this.settle();
  }

  stop() {
    this.waiting = [];
    for (const oscillator of this.sounding) oscillator.stop();
    this.sounding.clear();
    this.endTime = 0;
    if (this.context) this.settle();
  }

  // Brings the context to what the tones need: running while any is waiting or
  // sounding, suspended otherwise. One change at a time; its promise is always
  // handled, and a refused resume leaves the game silent, not failing.
  settle() {
    if (this.changing || this.refused) return;
    const running = this.context.state === "running";
    if (running && this.waiting.length) this.scheduleWaiting();
    const needed = this.waiting.length > 0 || this.sounding.size > 0;
    if (running === needed) return;
    this.changing = true;
    const change = needed ? this.context.resume() : this.context.suspend();
    Promise.resolve(change).then(() => {
      this.changing = false;
      // A resume settles once the context runs; if it still does not, its
      // statechange event comes back here.
      if (!needed || this.context.state === "running") this.settle();
    }, () => {
      this.changing = false;
      if (!needed) return;
      this.refused = true; // until the next key
      this.waiting = [];
    });
  }

  scheduleWaiting() {
    const context = this.context;
    for (const { frequency, seconds } of this.waiting) {
      const start = Math.max(context.currentTime, this.endTime);
      this.endTime = start + seconds;
      if (seconds <= 0) continue;
      if (frequency > 0) this.sound(this.squareWave(frequency), this.output, start);
      else if (context.createConstantSource) this.sound(context.createConstantSource(), this.silence, start);
    }
    this.waiting = [];
  }

  squareWave(frequency) {
    const oscillator = this.context.createOscillator();
    oscillator.type = "square";
    oscillator.frequency.value = frequency;
    return oscillator;
  }

  // A rest sounds too, into silence, so that the context stays awake through it
  // and the tone after it keeps its place.
  sound(source, output, start) {
    source.connect(output);
    source.start(start);
    source.stop(this.endTime);
    this.sounding.add(source);
    source.onended = () => {
      this.sounding.delete(source);
      this.settle();
    };
  }
}
