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

  // The play screen's status lines, or every line of a screen that waits for
  // the player once it is complete (the title, the exit screen, a failure's).
  message() {
    const rows = [];
    const top = this.row(1);
    if (/QUILT #/.test(top)) {
      rows.push(top);
      const third = this.row(3);
      if (/MATCH/.test(third)) rows.push(third);
      return rows.join(". ");
    }
    for (let r = 1; r <= kRows; r++) {
      const line = this.row(r);
      if (line) rows.push(line);
    }
    const whole = rows.join(". ");
    return /Press any key|TESLR\.DAT/.test(whole) ? whole : "";
  }

  update() {
    const message = this.message();
    if (!message || message === this.said) return;
    this.said = message;
    this.region.textContent = message;
  }
}
