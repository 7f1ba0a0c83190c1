// PageKeys: the player's keys, queued in the order they came, as the key codes
// the program reads (a character code, or 256 + the PC scan code of a key with
// no character). Keys come from keydown events while the game has the focus (a
// page control keeps its own: Tab, Enter and Space work there as on any page),
// from a click or tap on a patch beside the open patch, and on a touch screen
// from swipes, taps and the arrow pad.
"use strict";

const kExtended = 256;
const kHeldKeys = 16; // typed-ahead keys kept while the game is busy, as the PC keeps
const kArrowUp = kExtended + 72;
const kArrowLeft = kExtended + 75;
const kArrowRight = kExtended + 77;
const kArrowDown = kExtended + 80;
const kEnter = 13;
const kNamedKeys = {
  ArrowUp: kArrowUp, ArrowLeft: kArrowLeft, ArrowRight: kArrowRight, ArrowDown: kArrowDown,
  Home: kExtended + 71, End: kExtended + 79, PageUp: kExtended + 73, PageDown: kExtended + 81,
  Insert: kExtended + 82, Delete: kExtended + 83, Enter: kEnter, Escape: 27, Backspace: 8,
};
// Function keys: extended keys the game ignores; the browser keeps their own use.
const kFunctionScan = [59, 60, 61, 62, 63, 64, 65, 66, 67, 68, 133, 134];
const kSwipeMinimum = 24; // CSS pixels: shorter is a tap
// The board on the play screen (40 columns): 6 x 6 patches of 2 x 2 cells.
const kBoardTop = 7;
const kBoardLeft = 25;
const kPatches = 6;

// The key code of a keydown event, or null for what the game never sees
// (modifier keys, Tab, and shortcuts held with Ctrl, Alt or Meta, left to the browser).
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

// A control of the page (a button, a link, the quilt list...) keeps its keys.
function isPageControl(target) {
  return !!(target && target.closest && target.closest("button, a, input, select, textarea"));
}

// The open patch on the board the screen shows, as patch row and column (0-5),
// or null when no play screen is shown: the one patch whose four cells are black.
function openPatch(screen) {
  if (screen.columns !== 40) return null;
  let found = null;
  for (let r = 0; r < kPatches; r++) {
    for (let c = 0; c < kPatches; c++) {
      let black = true;
      for (let k = 0; k < 4 && black; k++) {
        black = screen.colourAt(kBoardTop + 2 * r + (k >> 1), kBoardLeft + 2 * c + (k & 1)) === 0;
      }
      if (!black) continue;
      if (found) return null;
      found = { row: r, column: c };
    }
  }
  return found;
}

// The arrow that moves the open patch to the patch at the screen cell given, when
// that patch is next to it; null otherwise.
function arrowToward(screen, row, column) {
  const open = openPatch(screen);
  if (!open) return null;
  const r = Math.floor((row - kBoardTop) / 2);
  const c = Math.floor((column - kBoardLeft) / 2);
  if (row < kBoardTop || column < kBoardLeft || r >= kPatches || c >= kPatches) return null;
  if (c === open.column && r === open.row - 1) return kArrowUp;
  if (c === open.column && r === open.row + 1) return kArrowDown;
  if (r === open.row && c === open.column - 1) return kArrowLeft;
  if (r === open.row && c === open.column + 1) return kArrowRight;
  return null;
}

class PageKeys {
  constructor() {
    this.queue = [];
    this.waiter = null;
    this.screen = null; // the ScreenCanvas, for clicks and taps on the board
  }

  push(code) {
    if (this.queue.length < kHeldKeys) this.queue.push(code);
    this.wake();
  }

  take() {
    return this.queue.length ? this.queue.shift() : -1;
  }

  clear() {
    this.queue = [];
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

  // `newGame()` takes a key that starts a new game after one has ended (true),
  // rather than the game's queue.
  listen(target, onFirstInput, newGame) {
    target.addEventListener("keydown", (event) => {
      if (isPageControl(event.target)) return;
      onFirstInput();
      const code = keyCodeOf(event);
      if (code === null) return;
      // Function keys keep their browser use (reload, developer tools...).
      if (!/^F[0-9]/.test(event.key)) event.preventDefault();
      if (!newGame()) this.push(code);
    });
  }

  // The screen cell (row, column from 1) under a point of the page, or null.
  cellAt(surface, x, y) {
    const box = surface.getBoundingClientRect();
    if (!this.screen || x < box.left || y < box.top || x >= box.right || y >= box.bottom) return null;
    return {
      row: Math.floor(((y - box.top) / box.height) * 25) + 1,
      column: Math.floor(((x - box.left) / box.width) * this.screen.columns) + 1,
    };
  }

  // A click or tap beside the open patch slides that patch; a tap anywhere else
  // is Enter where no board is in play (the waits for any key or for Enter),
  // and nothing on the board in play.
  pressAt(surface, x, y, tapped) {
    const cell = this.cellAt(surface, x, y);
    const arrow = cell && arrowToward(this.screen, cell.row, cell.column);
    if (arrow) return this.push(arrow);
    if (tapped && !this.boardInPlay()) this.push(kEnter);
  }

  boardInPlay() {
    return openPatch(this.screen) !== null && !/PRESS ENTER|MATCH/.test(this.screen.rowText(3));
  }

  listenClicks(surface, onFirstInput, newGame) {
    surface.addEventListener("click", (event) => {
      surface.focus();
      onFirstInput();
      if (!newGame()) this.pressAt(surface, event.clientX, event.clientY, false);
    });
  }

  // Swipes on the board are arrows, taps as above, and each button gives its key.
  listenTouch(surface, buttons, onFirstInput, newGame) {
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
      const at = start;
      start = null;
      event.preventDefault();
      if (newGame()) return;
      if (Math.max(Math.abs(dx), Math.abs(dy)) < kSwipeMinimum) return this.pressAt(surface, at.x, at.y, true);
      if (Math.abs(dx) > Math.abs(dy)) this.push(dx > 0 ? kArrowRight : kArrowLeft);
      else this.push(dy > 0 ? kArrowDown : kArrowUp);
    }, { passive: false });
    for (const button of buttons) {
      button.addEventListener("click", () => {
        onFirstInput();
        if (!newGame()) this.push(Number(button.dataset.key));
      });
    }
  }
}
