// PageKeys: the player's keys, queued in the order they came, as the key codes
// the program reads (a character code, or 256 + the PC scan code of a key with
// no character). Keys come from keydown events and, on a touch screen, from
// swipes (arrows), taps (Enter) and the buttons under the canvas.
"use strict";

const kExtended = 256;
const kHeldKeys = 64; // typed-ahead keys kept while the game is busy
const kNamedKeys = {
  ArrowUp: kExtended + 72, ArrowLeft: kExtended + 75, ArrowRight: kExtended + 77,
  ArrowDown: kExtended + 80, Home: kExtended + 71, End: kExtended + 79,
  PageUp: kExtended + 73, PageDown: kExtended + 81, Insert: kExtended + 82,
  Delete: kExtended + 83, Enter: 13, Escape: 27, Backspace: 8, Tab: 9,
};
// Function keys: extended keys the game ignores; the browser keeps their own use.
const kFunctionScan = [59, 60, 61, 62, 63, 64, 65, 66, 67, 68, 133, 134];
const kSwipeMinimum = 24; // CSS pixels: shorter is a tap

// The key code of a keydown event, or null for what the game never sees
// (modifier keys, and shortcuts held with Ctrl, Alt or Meta, left to the browser).
function keyCodeOf(event) {
  if (event.ctrlKey || event.altKey || event.metaKey) return null;
  const key = event.key;
  if (key in kNamedKeys) return kNamedKeys[key];
  const f = /^F([0-9]{1,2})$/.exec(key);
  if (f && f[1] >= 1 && f[1] <= 12) return kExtended + kFunctionScan[f[1] - 1];
  if (key.length === 1) {
    const code = key.charCodeAt(0);
    return code < 128 ? code : kExtended; // a character the PC keyboard lacks: some other key
  }
  return null;
}

class PageKeys {
  constructor() {
    this.queue = [];
    this.waiter = null;
  }

  push(code) {
    if (this.queue.length < kHeldKeys) this.queue.push(code);
    this.wake();
  }

  take() {
    return this.queue.length ? this.queue.shift() : -1;
  }

  // Calls back once a key is waiting (at once when one is), or when woken.
  whenKey(callback) {
    if (this.queue.length) return callback();
    this.waiter = callback;
  }

  wake() {
    const waiter = this.waiter;
    this.waiter = null;
    if (waiter) waiter();
  }

  listen(target, onFirstInput) {
    target.addEventListener("keydown", (event) => {
      onFirstInput();
      const code = keyCodeOf(event);
      if (code === null) return;
      // Function keys keep their browser use (reload, developer tools...).
      if (!/^F[0-9]/.test(event.key)) event.preventDefault();
      this.push(code);
    });
  }

  // Swipes on the board are arrows, a tap is Enter (the key every wait takes),
  // and each button gives its key.
  listenTouch(surface, buttons, onFirstInput) {
    let start = null;
    surface.addEventListener("touchstart", (event) => {
      onFirstInput();
      const t = event.changedTouches[0];
      start = { x: t.clientX, y: t.clientY };
      event.preventDefault();
    }, { passive: false });
    surface.addEventListener("touchend", (event) => {
      if (!start) return;
      const t = event.changedTouches[0];
      const dx = t.clientX - start.x;
      const dy = t.clientY - start.y;
      start = null;
      event.preventDefault();
      if (Math.max(Math.abs(dx), Math.abs(dy)) < kSwipeMinimum) return this.push(13);
      if (Math.abs(dx) > Math.abs(dy)) this.push(kExtended + (dx > 0 ? 77 : 75));
      else this.push(kExtended + (dy > 0 ? 80 : 72));
    }, { passive: false });
    for (const button of buttons) {
      button.addEventListener("click", () => {
        onFirstInput();
        this.push(Number(button.dataset.key));
      });
    }
  }
}
