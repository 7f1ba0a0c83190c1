// PageAnnouncer: what a screen reader says of the game, through a polite live
// region beside the canvas: the quilt's number, its points and the total, MATCH!
// and NO MATCH as they appear, and the exit screen's lines. It reads the text
// the canvas shows after each frame, and speaks only when what it says changes.
"use strict";

class PageAnnouncer {
  constructor(region, screen) {
    this.region = region;
    this.screen = screen;
    this.said = "";
    screen.onDraw = () => this.update();
  }

  reset() {
    this.said = "";
  }

  row(number) {
    return this.screen.rowText(number).replace(/[^\x20-\x7e]/g, " ").replace(/ +/g, " ").trim();
  }

  // The play screen's status lines (40 columns), or every line of an 80-column
  // screen (the exit screen, the data file screen).
  message() {
    const rows = [];
    if (this.screen.columns === 40) {
      const top = this.row(1);
      if (!/QUILT #/.test(top)) return "";
      rows.push(top);
      const third = this.row(3);
      if (/MATCH/.test(third)) rows.push(third);
    } else {
      for (let r = 1; r <= kRows; r++) {
        const line = this.row(r);
        if (line) rows.push(line);
      }
    }
    return rows.join(". ");
  }

  update() {
    const message = this.message();
    if (!message || message === this.said) return;
    this.said = message;
    this.region.textContent = message;
  }
}
