// ScreenCanvas: the game's text screen drawn into the page's canvas. It keeps
// what each cell shows, redraws only the cells the program sends, sizes every
// cell to a whole number of device pixels (a 40-column cell twice as wide as an
// 80-column one), and runs its one timer, the blink, only while a blinking cell
// is on screen.
"use strict";

const kPcPalette = [
  "#000000", "#0000aa", "#00aa00", "#00aaaa", "#aa0000", "#aa00aa", "#aa5500", "#aaaaaa",
  "#555555", "#5555ff", "#55ff55", "#55ffff", "#ff5555", "#ff55ff", "#ffff55", "#ffffff",
];
const kRows = 25;
// The colour marks of console/colour_marks.h: each colour's letter, and the
// colour the letter is drawn in on it.
const kMarkLetters = "kbgcrmywKBGCRMYW";
const kMarkInk = [8, 15, 0, 0, 15, 15, 0, 0, 15, 0, 0, 0, 0, 0, 0, 0];
const kBlinkHalfPeriodMs = 267; // the PC's text blink: 16 frames on, 16 off at 60 Hz
// Code page 437 for the characters drawn from the font: codes 1-31 and 127,
// and codes 128-255.
const kLowCodes = "\u0000☺☻♥♦♣♠•◘○◙♂♀♪♫☼►◄↕‼¶§▬↨↑↓→←∟↔▲▼";
const kHighCodes =
  "ÇüéâäàåçêëèïîìÄÅÉæÆôöòûùÿÖÜ¢£¥₧ƒáíóúñÑªº¿⌐¬½¼¡«»░▒▓│┤╡╢╖╕╣║╗╝╜╛┐└┴┬├─┼╞╟╚╔╩╦╠═╬╧╨╤╥╙╘╒╓╫╪┘┌" +
  "█▄▌▐▀αßΓπΣσµτΦΘΩδ∞φε∩≡±≥≤⌠⌡÷≈°∙·√ⁿ²■\u00a0";
// Box characters 179-218 as line arms up, right, down, left (1 single, 2 double),
// drawn as rectangles so they join across cells without a gap.
const kBoxArms =
  "10101011101220210021001220222020002220022001100200111100110101111110010111111210" +
  "21202200022022020222222002022222120221010212012121001200021001202121121210010110";

function characterOf(code) {
  if (code < 32) return kLowCodes[code];
  if (code === 127) return "⌂";
  return code < 128 ? String.fromCharCode(code) : kHighCodes[code - 128];
}

function boxArms(code) {
  const i = (code - 179) * 4;
  return [0, 1, 2, 3].map((k) => Number(kBoxArms[i + k]));
}

class ScreenCanvas {
  constructor(canvas) {
    this.canvas = canvas;
    this.context = canvas.getContext("2d", { alpha: false });
    this.columns = 80;
    this.cells = new Uint32Array(80 * kRows);
    this.unit = 1; // device pixels: an 80-column cell is unit wide, 2 units high
    this.place = null; // the unit, pixel ratio and position fit() last set
    this.blinkVisible = true;
    this.blinkTimer = null;
    this.blinking = 0;
    this.firstFrameAt = null; // page time of the first frame, for the benchmark
    this.firstFrame = new Promise((resolve) => (this.firstFrameDrawn = resolve));
    this.marks = false; // steady blocks drawn as their colour's mark
    // Players who ask their system for less motion see blinking cells steady.
    const motion = window.matchMedia && window.matchMedia("(prefers-reduced-motion: reduce)");
    this.steady = !!(motion && motion.matches);
    if (motion && motion.addEventListener) {
      motion.addEventListener("change", () => {
        this.steady = motion.matches;
        this.blinkVisible = true;
        this.updateBlinkTimer();
        this.redrawAll();
      });
    }
    this.onDraw = null; // called after every frame the program sends
  }

  setMarks(on) {
    if (this.marks === on) return;
    this.marks = on;
    this.redrawAll();
  }

  // Fits the canvas to the space given (CSS pixels) in whole device pixels: an
  // 80-column cell is unit x 2 units, a 40-column cell 2 units square.
  fit(width, height) {
    const ratio = window.devicePixelRatio || 1;
    const unit = Math.max(1, Math.floor(Math.min((width * ratio) / 80, (height * ratio) / 50)));
    // Centred on whole device pixels, so no cell edge falls between two.
    const left = Math.max(0, Math.round((width * ratio - 80 * unit) / 2) / ratio);
    const top = Math.max(0, Math.round((height * ratio - 50 * unit) / 2) / ratio);
    const place = [unit, ratio, left, top].join();
    if (place === this.place) return; // sizing the canvas again would clear it
    this.place = place;
    this.unit = unit;
    this.canvas.width = 80 * unit;
    this.canvas.height = 50 * unit;
    this.canvas.style.width = (80 * unit) / ratio + "px";
    this.canvas.style.height = (50 * unit) / ratio + "px";
    this.canvas.style.left = left + "px";
    this.canvas.style.top = top + "px";
    this.measureFont();
    // A canvas sized afresh is black, as an empty cell is: only the others are drawn.
    for (let i = 0; i < this.cells.length; i++) if (this.cells[i] !== 0) this.paint(i);
  }

  measureFont() {
    const cellHeight = 2 * this.unit;
    this.fontSize = Math.max(6, Math.round(cellHeight * 0.9));
    this.context.font = this.fontSize + "px monospace";
    this.advance = this.context.measureText("M").width || this.unit;
  }

  cellWidth() {
    return (80 / this.columns) * this.unit;
  }

  setColumns(columns) {
    this.columns = columns;
    this.cells = new Uint32Array(columns * kRows);
    this.blinking = 0;
  }

  // Packed cells from the program: index, code, foreground, background, blink.
  draw(packed) {
    if (this.firstFrameAt === null) {
      this.firstFrameAt = performance.now();
      this.firstFrameDrawn();
    }
    for (const value of packed) {
      const index = value & 0x7ff;
      if (this.cells[index] >>> 26) this.blinking--;
      this.cells[index] = value;
      if (value >>> 26) this.blinking++;
      this.paint(index);
    }
    this.updateBlinkTimer();
    if (this.onDraw) this.onDraw();
  }

  redrawAll() {
    for (let i = 0; i < this.cells.length; i++) this.paint(i);
  }

  updateBlinkTimer() {
    const blinks = this.blinking > 0 && !this.steady;
    if (blinks && this.blinkTimer === null) {
      this.blinkTimer = setInterval(() => this.toggleBlink(), kBlinkHalfPeriodMs);
    } else if (!blinks && this.blinkTimer !== null) {
      clearInterval(this.blinkTimer);
      this.blinkTimer = null;
      this.blinkVisible = true;
    }
  }

  toggleBlink() {
    this.blinkVisible = !this.blinkVisible;
    for (let i = 0; i < this.cells.length; i++) {
      if (this.cells[i] >>> 26) this.paint(i);
    }
  }

  paint(index) {
    const value = this.cells[index];
    const code = (value >>> 11) & 0xff;
    const foreground = kPcPalette[(value >>> 19) & 15];
    const background = kPcPalette[(value >>> 23) & 7];
    const w = this.cellWidth();
    const h = 2 * this.unit;
    const x = (index % this.columns) * w;
    const y = Math.floor(index / this.columns) * h;
    const c = this.context;
    if (this.marks && code === 219 && !(value >>> 26)) return this.mark((value >>> 19) & 15, x, y, w, h);
    c.fillStyle = background;
    c.fillRect(x, y, w, h);
    if (code === 32 || code === 0 || code === 255 || (value >>> 26 && !this.blinkVisible)) return;
    c.fillStyle = foreground;
    this.glyph(code, x, y, w, h);
    if (this.steady && value >>> 26 && code === 219) this.frame((value >>> 19) & 15, x, y, w, h);
  }

  // A blinking block held steady (a hint, say) still stands out: a frame inside it
  // in the ink of its colour's mark, which differs from it by lightness.
  frame(colour, x, y, w, h) {
    const c = this.context;
    const t = Math.max(1, Math.round(h / 8));
    c.fillStyle = kPcPalette[kMarkInk[colour]];
    c.fillRect(x, y, w, t);
    c.fillRect(x, y + h - t, w, t);
    c.fillRect(x, y, t, h);
    c.fillRect(x + w - t, y, t, h);
  }

  // A block as its colour's mark: the letter in its ink on the colour.
  mark(colour, x, y, w, h) {
    const c = this.context;
    c.fillStyle = kPcPalette[colour];
    c.fillRect(x, y, w, h);
    c.fillStyle = kPcPalette[kMarkInk[colour]];
    this.glyph(kMarkLetters.charCodeAt(colour), x, y, w, h);
  }

  glyph(code, x, y, w, h) {
    const c = this.context;
    const half = (n) => Math.round(n / 2);
    switch (code) {
      case 219: return c.fillRect(x, y, w, h);
      case 220: return c.fillRect(x, y + half(h), w, h - half(h));
      case 221: return c.fillRect(x, y, half(w), h);
      case 222: return c.fillRect(x + half(w), y, w - half(w), h);
      case 223: return c.fillRect(x, y, w, half(h));
      case 176: case 177: case 178:
        c.globalAlpha = (code - 175) / 4;
        c.fillRect(x, y, w, h);
        c.globalAlpha = 1;
        return;
    }
    if (code >= 179 && code <= 218) return this.boxLines(boxArms(code), x, y, w, h);
    const character = characterOf(code);
    c.save();
    c.beginPath();
    c.rect(x, y, w, h);
    c.clip();
    c.setTransform(w / this.advance, 0, 0, 1, x, y);
    c.textBaseline = "alphabetic";
    c.fillText(character, 0, Math.round(h * 0.78));
    c.restore();
  }

  boxLines(arms, x, y, w, h) {
    const c = this.context;
    const t = Math.max(1, Math.round(h / 16)); // line thickness
    const g = 2 * t; // gap between the two lines of a double arm
    const cx = x + Math.floor(w / 2) - Math.floor(t / 2);
    const cy = y + Math.floor(h / 2) - Math.floor(t / 2);
    const offsets = (kind) => (kind === 2 ? [-g, g] : kind === 1 ? [0] : []);
    for (const o of offsets(arms[0])) c.fillRect(cx + o, y, t, cy - y + t);
    for (const o of offsets(arms[2])) c.fillRect(cx + o, cy, t, y + h - cy);
    for (const o of offsets(arms[1])) c.fillRect(cx, cy + o, x + w - cx, t);
    for (const o of offsets(arms[3])) c.fillRect(x, cy + o, cx - x + t, t);
  }

  // The colour a cell shows at its centre: a full block's foreground, or the
  // background of anything else (row and column from 1).
  colourAt(row, column) {
    const value = this.cells[(row - 1) * this.columns + (column - 1)];
    const code = (value >>> 11) & 0xff;
    return code === 219 ? (value >>> 19) & 15 : (value >>> 23) & 7;
  }

  // The text the canvas shows, one string per row (the full block as code 219),
  // for whoever needs the screen as text.
  rowText(row) {
    let text = "";
    for (let col = 0; col < this.columns; col++) {
      text += String.fromCharCode((this.cells[(row - 1) * this.columns + col] >>> 11) & 0xff);
    }
    return text;
  }
}
