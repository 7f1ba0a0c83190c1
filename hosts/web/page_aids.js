// PageAids: the aids beside the game on the page. The Hints and Marks toggles
// are kept in the page's storage; the Hint button presses H for the game, which
// shows the next move while hints are on; the marks are drawn by the screen;
// the records panel shows what the program sends it.
"use strict";

const kAidsKey = "tesselor-aids"; // localStorage: {"hints": bool, "marks": bool}
const kHintKey = 72; // "H"

class PageAids {
  constructor(screen, keys) {
    this.screen = screen;
    this.keys = keys;
    this.hints = false;
    this.marks = false;
    try {
      const kept = JSON.parse(localStorage.getItem(kAidsKey) || "{}");
      this.hints = kept.hints === true;
      this.marks = kept.marks === true;
    } catch (error) {
      // Storage the page cannot read: the aids stay off.
    }
  }

  attach(document, onUse) {
    this.hintsToggle = document.getElementById("aid-hints");
    this.marksToggle = document.getElementById("aid-marks");
    this.hintButton = document.getElementById("aid-hint");
    this.recordsToggle = document.getElementById("aid-records");
    this.recordsPanel = document.getElementById("records-panel");
    this.hintsToggle.addEventListener("click", () => this.set("hints", !this.hints, onUse));
    this.marksToggle.addEventListener("click", () => this.set("marks", !this.marks, onUse));
    this.hintButton.addEventListener("click", () => {
      onUse();
      this.keys.push(kHintKey);
    });
    this.recordsToggle.addEventListener("click", () => {
      onUse();
      this.recordsPanel.hidden = !this.recordsPanel.hidden;
      this.recordsToggle.setAttribute("aria-pressed", String(!this.recordsPanel.hidden));
    });
    this.show();
  }

  set(aid, on, onUse) {
    this[aid] = on;
    try {
      localStorage.setItem(kAidsKey, JSON.stringify({ hints: this.hints, marks: this.marks }));
    } catch (error) {
      // Not kept: the choice holds until the page is closed.
    }
    this.show();
    onUse();
  }

  show() {
    this.hintsToggle.setAttribute("aria-pressed", String(this.hints));
    this.marksToggle.setAttribute("aria-pressed", String(this.marks));
    this.hintButton.hidden = !this.hints;
    this.screen.setMarks(this.marks);
  }

  showRecords(text) {
    if (this.recordsPanel) this.recordsPanel.textContent = text;
  }
}
