// What the studio keeps and writes: the player's quilts in the studio's own
// storage (names included, which the data file cannot hold), the data file
// for the game (the player's quilts first, then the shipped ones to make 50),
// and the quilt line every check, link and file is made from.
"use strict";

const kStudioStorageKey = "tesselor-studio";
const kStudioQuiltCount = 50;

// points is the text of the points field, as typed: the checker judges it.
function quiltLine(quilt) {
  return String(quilt.points).trim() + " " + quilt.cells.join(" ");
}

class StudioShelf {
  constructor(storage) {
    this.storage = storage;
    this.quilts = [];
    this.current = 0;
    this.load();
  }

  load() {
    try {
      const kept = JSON.parse(this.storage.getItem(kStudioStorageKey) || "null");
      if (kept && Array.isArray(kept.quilts)) {
        this.quilts = kept.quilts.filter(isKeptQuilt);
        this.current = Math.min(Math.max(0, kept.current | 0), this.quilts.length - 1);
      }
    } catch (error) {
      this.quilts = []; // storage that cannot be read: the studio starts afresh
    }
    if (!this.quilts.length) this.add(newQuilt());
  }

  save() {
    try {
      this.storage.setItem(kStudioStorageKey, JSON.stringify({ quilts: this.quilts, current: this.current }));
      return true;
    } catch (error) {
      return false;
    }
  }

  add(quilt) {
    this.quilts.push(quilt);
    this.current = this.quilts.length - 1;
    this.save();
  }

  // A quilt already kept (a link opened twice) is chosen again, not copied.
  addOnce(quilt) {
    const same = this.quilts.findIndex((q) => q.name === quilt.name && String(q.points) === String(quilt.points) &&
      q.cells.every((colour, i) => colour === quilt.cells[i]));
    if (same >= 0) {
      this.current = same;
      this.save();
    } else {
      this.add(quilt);
    }
  }

  remove() {
    this.quilts.splice(this.current, 1);
    if (!this.quilts.length) this.quilts.push(newQuilt());
    this.current = Math.min(this.current, this.quilts.length - 1);
    this.save();
  }

  move(step) {
    const to = this.current + step;
    if (to < 0 || to >= this.quilts.length) return;
    const [quilt] = this.quilts.splice(this.current, 1);
    this.quilts.splice(to, 0, quilt);
    this.current = to;
    this.save();
  }

  get quilt() {
    return this.quilts[this.current];
  }
}

function newQuilt() {
  return { name: "", points: "40", cells: new Array(144).fill(7) };
}

function isKeptQuilt(q) {
  return q && typeof q.name === "string" && Array.isArray(q.cells) && q.cells.length === 144 &&
    q.cells.every((c) => Number.isInteger(c) && c >= 0 && c <= 15);
}

// The lines of the data file: the player's quilts first, then the shipped ones
// in their order, 50 in all.
function seriesLines(playerQuilts, shippedText) {
  const shipped = shippedText.split(/\r\n|\n|\r/).filter((line) => line.trim() !== "");
  const lines = playerQuilts.slice(0, kStudioQuiltCount).map(quiltLine);
  for (let i = 0; lines.length < kStudioQuiltCount && i < shipped.length; ++i) lines.push(shipped[i]);
  return lines;
}

function downloadFile(name, text) {
  const bytes = new Uint8Array(text.length);
  for (let i = 0; i < text.length; ++i) bytes[i] = text.charCodeAt(i) & 0xff;
  const url = URL.createObjectURL(new Blob([bytes], { type: "application/octet-stream" }));
  const link = document.createElement("a");
  link.href = url;
  link.download = name;
  document.body.appendChild(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(url), 1000);
}

// The page's own address, without its fragment: what a shared link starts with.
function pageAddress() {
  return location.href.split("#")[0];
}
