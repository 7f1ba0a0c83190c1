// The studio's quilt as it is painted: 144 colour numbers, the symmetry each
// stroke is repeated with, flood fill, and undo and redo by whole strokes. No
// page in it: the view draws what it holds.
"use strict";

const kStudioSide = 12;
const kStudioLast = kStudioSide - 1;
const kStudioUndoSteps = 200;

// Where a stroke at (row, column), 0-11, is repeated under each symmetry.
const kSymmetries = {
  none: (r, c) => [[r, c]],
  mirror: (r, c) => [[r, c], [r, kStudioLast - c]],
  both: (r, c) => [[r, c], [r, kStudioLast - c], [kStudioLast - r, c], [kStudioLast - r, kStudioLast - c]],
  turn: (r, c) => [[r, c], [c, kStudioLast - r], [kStudioLast - r, kStudioLast - c], [kStudioLast - c, r]],
  eight: (r, c) => [...kSymmetries.turn(r, c), ...kSymmetries.turn(c, r)],
};

class StudioQuilt {
  constructor(cells) {
    this.cells = cells ? cells.slice() : new Array(kStudioSide * kStudioSide).fill(7);
    this.symmetry = "none";
    this.undone = [];
    this.done = [];
    this.stroke = null; // the cells as they were when the stroke in progress began
  }

  at(row, column) {
    return this.cells[row * kStudioSide + column];
  }

  // A stroke is one step of undo, however many cells it paints.
  beginStroke() {
    if (!this.stroke) this.stroke = this.cells.slice();
  }

  endStroke() {
    if (!this.stroke) return;
    if (this.stroke.some((colour, i) => colour !== this.cells[i])) {
      this.done.push(this.stroke);
      if (this.done.length > kStudioUndoSteps) this.done.shift();
      this.undone = [];
    }
    this.stroke = null;
  }

  paint(row, column, colour) {
    this.beginStroke();
    for (const [r, c] of kSymmetries[this.symmetry](row, column)) this.cells[r * kStudioSide + c] = colour;
  }

  // Every cell joined to (row, column) by sides of its colour, at each place the
  // symmetry repeats it.
  fill(row, column, colour) {
    this.beginStroke();
    for (const [r, c] of kSymmetries[this.symmetry](row, column)) this.floodFrom(r, c, colour);
  }

  floodFrom(row, column, colour) {
    const from = this.at(row, column);
    if (from === colour) return;
    const waiting = [[row, column]];
    while (waiting.length) {
      const [r, c] = waiting.pop();
      if (r < 0 || c < 0 || r > kStudioLast || c > kStudioLast || this.at(r, c) !== from) continue;
      this.cells[r * kStudioSide + c] = colour;
      waiting.push([r + 1, c], [r - 1, c], [r, c + 1], [r, c - 1]);
    }
  }

  // The whole quilt at once (a picture, an import): one step of undo.
  replace(cells) {
    this.beginStroke();
    this.cells = cells.slice();
    this.endStroke();
  }

  undo() {
    this.endStroke();
    if (!this.done.length) return false;
    this.undone.push(this.cells);
    this.cells = this.done.pop();
    return true;
  }

  redo() {
    this.endStroke();
    if (!this.undone.length) return false;
    this.done.push(this.cells);
    this.cells = this.undone.pop();
    return true;
  }
}
