// The quilt studio ("Make a quilt"), beside the game and never on its screen:
// the 12 x 12 grid painted with the game's 16 colours (pointer, touch, or the
// keyboard: arrows move, 0-9 and A-F set a colour), the checks the game's own
// rules make of the quilt, and the ways out: Play it, Share, Export, Import and
// a quilt from a picture. The page loads this file only when the studio is
// opened; the keys typed in it never reach the game.
"use strict";

const kStudioColourNames = ["black", "blue", "green", "cyan", "red", "magenta", "brown", "light grey",
  "dark grey", "light blue", "light green", "light cyan", "light red", "light magenta", "yellow", "white"];
const kStudioWideScreen = 900; // CSS pixels: from here the game stays in sight beside the studio
const kStudioFolder = "studio";
const kStudioMaxImport = 1 << 20; // as tesselor-quilts, a quilt file of at most 1 MiB
const kStudioTexts = {
  title: "Make a quilt",
  playShared: "Play this quilt",
  shared: "A quilt shared with you",
  refusedLink: "This link cannot be opened: ",
  exported: "TESLR.DAT written: your quilts first, then the shipped ones, 50 in all.",
  notExported: "TESLR.DAT cannot be written yet: ",
  imported: "Imported quilts: ",
  importTooLarge: "This file is too large for a quilt file (over 1 MiB).",
  noStorage: "The studio cannot keep your quilts in this browser's storage.",
  copied: "The link is copied.",
};

const kStudioMarkup = `
<header><h2>${kStudioTexts.title}</h2><button type="button" id="studio-close">Close</button></header>
<div id="studio-link" hidden><p id="studio-link-text"></p>
  <button type="button" id="studio-play-shared" hidden>${kStudioTexts.playShared}</button></div>
<div class="studio-row"><label>Your quilts <select id="studio-quilts"></select></label>
  <button type="button" id="studio-new">New</button><button type="button" id="studio-delete">Delete</button>
  <button type="button" id="studio-up" aria-label="Move up">&uarr;</button><button type="button"
  id="studio-down" aria-label="Move down">&darr;</button></div>
<div class="studio-work"><div id="studio-grid" tabindex="0" role="grid"
  aria-label="The quilt, 12 by 12: arrows move, 0-9 and A-F set a colour"></div>
  <figure id="studio-picture-box" hidden><img id="studio-picture" alt="The picture"></figure></div>
<div id="studio-palette" role="radiogroup" aria-label="Colour"></div>
<div class="studio-row"><label><input type="radio" name="studio-tool" value="paint" checked> Paint</label>
  <label><input type="radio" name="studio-tool" value="fill"> Fill</label>
  <label>Symmetry <select id="studio-symmetry"><option value="none">none</option>
  <option value="mirror">mirror left-right</option><option value="both">mirror both ways</option>
  <option value="turn">four-way turn</option><option value="eight">eight-way</option></select></label>
  <button type="button" id="studio-undo">Undo</button><button type="button" id="studio-redo">Redo</button></div>
<div class="studio-row"><label>Points <input id="studio-points" inputmode="numeric" size="4"
  maxlength="8"></label><label>Name <input id="studio-name" maxlength="60" size="18"></label></div>
<ul id="studio-checks" aria-live="polite"></ul>
<div class="studio-row"><button type="button" id="studio-play">Play it</button>
  <button type="button" id="studio-share">Share</button>
  <button type="button" id="studio-export">Export TESLR.DAT</button>
  <button type="button" id="studio-import">Import TESLR.DAT</button>
  <button type="button" id="studio-from-picture">From a picture</button></div>
<div id="studio-share-box" hidden><input id="studio-share-link" readonly aria-label="The link">
  <button type="button" id="studio-copy">Copy</button></div>
<p id="studio-message" role="status"></p>
<input type="file" id="studio-import-file" accept=".dat,.DAT,text/plain" hidden>
<input type="file" id="studio-picture-file" accept="image/png,image/jpeg,image/webp" hidden>`;

class StudioView {
  constructor(root, studioModule) {
    this.root = root;
    this.module = studioModule;
    this.shelf = new StudioShelf(window.localStorage);
    this.quilt = new StudioQuilt(this.shelf.quilt.cells);
    this.colour = 15;
    this.cursor = [0, 0];
    this.painting = false;
    this.report = null;
    this.sharedQuilt = null;
    root.innerHTML = kStudioMarkup;
    this.cells = this.makeGrid();
    this.makePalette();
    this.wire();
    this.showShelf();
  }

  $(id) {
    return this.root.querySelector("#studio-" + id);
  }

  ask(name, ...texts) {
    return JSON.parse(this.module.ccall(name, "string", texts.map(() => "string"), texts));
  }

  // The file's own bytes, as the game would read them (no text decoding between).
  askWithBytes(name, bytes) {
    const at = this.module._malloc(bytes.length + 1);
    try {
      this.module.HEAPU8.set(bytes, at);
      return JSON.parse(this.module.ccall(name, "string", ["number", "number"], [at, bytes.length]));
    } finally {
      this.module._free(at);
    }
  }

  makeGrid() {
    const grid = this.$("grid");
    const cells = [];
    for (let i = 0; i < 144; ++i) {
      const cell = document.createElement("div");
      cell.className = "studio-cell";
      cell.dataset.index = i;
      // The faint patch lines: every second row and column closes a 2 x 2 patch.
      if (i % 2 === 1 && i % 12 !== 11) cell.classList.add("studio-patch-right");
      if (Math.floor(i / 12) % 2 === 1 && i < 132) cell.classList.add("studio-patch-below");
      grid.appendChild(cell);
      cells.push(cell);
    }
    return cells;
  }

  makePalette() {
    const palette = this.$("palette");
    kPcPalette.forEach((css, colour) => {
      const swatch = document.createElement("button");
      swatch.type = "button";
      swatch.className = "studio-swatch";
      swatch.style.background = css;
      swatch.dataset.colour = colour;
      swatch.setAttribute("role", "radio");
      swatch.setAttribute("aria-label", colour.toString(16).toUpperCase() + " " + kStudioColourNames[colour]);
      swatch.textContent = colour.toString(16).toUpperCase();
      swatch.addEventListener("click", () => this.chooseColour(colour));
      palette.appendChild(swatch);
    });
    this.chooseColour(this.colour);
  }

  chooseColour(colour) {
    this.colour = colour;
    for (const swatch of this.$("palette").children)
      swatch.setAttribute("aria-checked", String(Number(swatch.dataset.colour) === colour));
  }

  tool() {
    return this.root.querySelector("input[name=studio-tool]:checked").value;
  }

  wire() {
    // The game listens for keys on the window: none typed here may reach it.
    this.root.addEventListener("keydown", (event) => event.stopPropagation());
    this.root.addEventListener("keydown", (event) => this.onGridKey(event));
    this.wirePointer(this.$("grid"));
    const on = (id, handler) => this.$(id).addEventListener("click", handler);
    on("close", () => closeStudio());
    on("undo", () => this.quilt.undo() && this.changed());
    on("redo", () => this.quilt.redo() && this.changed());
    on("new", () => this.choose(() => this.shelf.add(newQuilt())));
    on("delete", () => this.choose(() => this.shelf.remove()));
    on("up", () => this.choose(() => this.shelf.move(-1)));
    on("down", () => this.choose(() => this.shelf.move(1)));
    on("play", () => this.play(this.shelf.quilt));
    on("play-shared", () => this.sharedQuilt && this.play(this.sharedQuilt));
    on("share", () => this.share());
    on("copy", () => this.copyLink());
    on("export", () => this.exportFile());
    on("import", () => this.$("import-file").click());
    on("from-picture", () => this.$("picture-file").click());
    this.$("import-file").addEventListener("change", (event) => this.importFile(event.target));
    this.$("picture-file").addEventListener("change", (event) => this.fromPicture(event.target));
    this.$("quilts").addEventListener("change", (event) =>
      this.choose(() => { this.shelf.current = Number(event.target.value); this.shelf.save(); }));
    this.$("symmetry").addEventListener("change", (event) => (this.quilt.symmetry = event.target.value));
    this.$("points").addEventListener("input", (event) => this.keepField("points", event.target.value));
    this.$("name").addEventListener("input", (event) => this.keepField("name", event.target.value));
  }

  wirePointer(grid) {
    const cellAt = (event) => {
      const cell = document.elementFromPoint(event.clientX, event.clientY);
      return cell && cell.classList.contains("studio-cell") ? Number(cell.dataset.index) : null;
    };
    grid.addEventListener("pointerdown", (event) => {
      const index = cellAt(event);
      if (index === null) return;
      event.preventDefault();
      grid.focus();
      this.painting = this.tool() === "paint";
      this.apply(index);
    });
    grid.addEventListener("pointermove", (event) => {
      if (!this.painting) return;
      const index = cellAt(event);
      if (index !== null) this.apply(index, true);
    });
    const stop = () => {
      if (!this.painting) return;
      this.painting = false;
      this.quilt.endStroke();
      this.changed();
    };
    window.addEventListener("pointerup", stop);
    window.addEventListener("pointercancel", stop);
  }

  // Paints (or fills) at a cell; a drag goes on with the stroke it began.
  apply(index, dragging) {
    const row = Math.floor(index / 12);
    const column = index % 12;
    this.cursor = [row, column];
    if (this.tool() === "fill") this.quilt.fill(row, column, this.colour);
    else this.quilt.paint(row, column, this.colour);
    if (!dragging && !this.painting) this.quilt.endStroke();
    this.changed();
  }

  onGridKey(event) {
    if (event.target !== this.$("grid") || event.ctrlKey || event.altKey || event.metaKey) {
      return this.onUndoKey(event);
    }
    const moves = { ArrowUp: [-1, 0], ArrowDown: [1, 0], ArrowLeft: [0, -1], ArrowRight: [0, 1] };
    if (event.key in moves) {
      const [dr, dc] = moves[event.key];
      this.cursor = [Math.min(11, Math.max(0, this.cursor[0] + dr)), Math.min(11, Math.max(0, this.cursor[1] + dc))];
      event.preventDefault();
      return this.drawGrid();
    }
    if (/^[0-9a-fA-F]$/.test(event.key)) {
      event.preventDefault();
      this.chooseColour(parseInt(event.key, 16));
      this.apply(this.cursor[0] * 12 + this.cursor[1]);
    }
  }

  onUndoKey(event) {
    if (!(event.ctrlKey || event.metaKey) || event.target.tagName === "INPUT") return;
    const key = event.key.toLowerCase();
    if (key === "z" && !event.shiftKey && this.quilt.undo()) this.changed();
    else if ((key === "y" || (key === "z" && event.shiftKey)) && this.quilt.redo()) this.changed();
    else return;
    event.preventDefault();
  }

  keepField(field, value) {
    this.shelf.quilt[field] = value;
    this.saveShelf();
    if (field === "name") this.showQuiltList();
    this.check();
  }

  // A change of the quilt chosen on the shelf: undo starts afresh for it.
  choose(change) {
    change();
    this.showShelf();
  }

  showShelf() {
    const kept = this.shelf.quilt;
    this.quilt = Object.assign(new StudioQuilt(kept.cells), { symmetry: this.$("symmetry").value });
    this.$("points").value = kept.points;
    this.$("name").value = kept.name;
    this.showQuiltList();
    this.drawGrid();
    this.check();
  }

  showQuiltList() {
    const list = this.$("quilts");
    list.textContent = "";
    this.shelf.quilts.forEach((quilt, i) => {
      const option = document.createElement("option");
      option.value = i;
      option.textContent = i + 1 + ". " + (quilt.name || "(no name)");
      list.appendChild(option);
    });
    list.value = this.shelf.current;
  }

  changed() {
    this.shelf.quilt.cells = this.quilt.cells.slice();
    this.saveShelf();
    this.drawGrid();
    this.check();
  }

  saveShelf() {
    if (!this.shelf.save()) this.say(kStudioTexts.noStorage);
  }

  drawGrid() {
    const [row, column] = this.cursor;
    this.cells.forEach((cell, i) => {
      const colour = this.quilt.cells[i];
      cell.style.background = kPcPalette[colour];
      cell.dataset.colour = colour;
      cell.classList.toggle("studio-cursor", i === row * 12 + column);
    });
  }

  // The game's own rules judge the quilt at every change.
  check() {
    this.report = this.ask("studio_report", quiltLine(this.shelf.quilt));
    const list = this.$("checks");
    list.textContent = "";
    for (const [kind, sentences] of [["problem", this.report.problems], ["measure", this.report.measures]]) {
      for (const sentence of sentences) {
        const item = document.createElement("li");
        item.className = "studio-" + kind;
        item.textContent = sentence;
        list.appendChild(item);
      }
    }
    for (const id of ["play", "share"]) this.$(id).disabled = !this.report.playable;
  }

  say(text) {
    this.$("message").textContent = text;
  }

  share() {
    const answer = this.ask("studio_share", quiltLine(this.shelf.quilt), this.shelf.quilt.name);
    if (answer.refusal) return this.say(answer.refusal);
    this.$("share-box").hidden = false;
    this.$("share-link").value = pageAddress() + "#q=" + answer.packed;
    this.$("share-link").select();
    this.say("");
  }

  copyLink() {
    const link = this.$("share-link").value;
    if (navigator.clipboard) navigator.clipboard.writeText(link).then(() => this.say(kStudioTexts.copied), () => {});
  }

  // A link opened in the page: the quilt is shown, kept on the shelf, and
  // offered to play; a damaged or hostile one is refused in a sentence.
  openLink(link) {
    const answer = this.ask("studio_open_link", link);
    this.$("link").hidden = false;
    if (answer.refusal) {
      this.sharedQuilt = null;
      this.$("play-shared").hidden = true;
      this.$("link-text").textContent = kStudioTexts.refusedLink + answer.refusal;
      return;
    }
    this.sharedQuilt = { name: answer.name, points: String(answer.points), cells: answer.colours };
    this.$("link-text").textContent = kStudioTexts.shared + (answer.name ? ": " + answer.name : "");
    this.$("play-shared").hidden = false;
    this.choose(() => this.shelf.addOnce(Object.assign({}, this.sharedQuilt)));
  }

  play(quilt) {
    this.shippedText().then((shipped) => {
      const file = this.ask("studio_data_file", seriesLines([quilt], shipped).join("\n"));
      if (file.problems.length) return this.say(kStudioTexts.notExported + file.problems[0]);
      closeStudio();
      TesselorPage.playGame({ folder: kStudioFolder, quilts: file.file, fresh: true });
    });
  }

  shippedText() {
    return fetch("TESLR.DAT").then((r) => (r.ok ? r.text() : ""), () => "");
  }

  exportFile() {
    this.shippedText().then((shipped) => {
      const file = this.ask("studio_data_file", seriesLines(this.shelf.quilts, shipped).join("\n"));
      if (file.problems.length) return this.say(kStudioTexts.notExported + file.problems[0]);
      downloadFile("TESLR.DAT", file.file);
      this.say(kStudioTexts.exported);
    });
  }

  importFile(input) {
    const file = input.files[0];
    input.value = "";
    if (!file) return;
    file.arrayBuffer().then((buffer) => {
      if (buffer.byteLength > kStudioMaxImport) return this.say(kStudioTexts.importTooLarge);
      const answer = this.askWithBytes("studio_import", new Uint8Array(buffer));
      const quilts = answer.quilts.filter((q) => q);
      const first = this.shelf.quilts.length;
      for (const q of quilts) this.shelf.quilts.push({ name: "", points: String(q.points), cells: q.colours });
      if (quilts.length) this.choose(() => { this.shelf.current = first; this.saveShelf(); });
      this.say(kStudioTexts.imported + quilts.length + (answer.findings.length ? "; " + answer.findings[0] : ""));
    });
  }

  fromPicture(input) {
    const file = input.files[0];
    input.value = "";
    if (!file) return;
    quiltFromPictureFile(this.module, file).then((answer) => {
      this.$("picture").src = answer.url;
      this.$("picture-box").hidden = false;
      this.quilt.replace(answer.colours);
      this.shelf.quilt.points = String(answer.points);
      this.$("points").value = answer.points;
      this.changed();
      this.say("");
    }, (sentence) => this.say(String(sentence)));
  }
}

// The studio's one view, made at its first opening.
const TesselorStudioView = {
  view: null,
  ready: null,

  open(link) {
    if (!this.ready) this.ready = TesselorStudio({ locateFile: (name) => name }).then((module) => {
      const root = document.createElement("section");
      root.id = "studio";
      root.setAttribute("aria-label", kStudioTexts.title);
      document.body.appendChild(root);
      this.view = new StudioView(root, module);
      return this.view;
    });
    return this.ready.then((view) => {
      view.root.hidden = false;
      layOutBesideStudio();
      if (link) view.openLink(link);
      view.$("grid").focus();
      return view;
    });
  },
};

function closeStudio() {
  const view = TesselorStudioView.view;
  if (view) view.root.hidden = true;
  layOutBesideStudio();
  document.getElementById("screen").focus();
}

// On a wide screen the game keeps the room the studio leaves it.
function layOutBesideStudio() {
  const view = TesselorStudioView.view;
  const open = view && !view.root.hidden && window.innerWidth >= kStudioWideScreen;
  TesselorPage.besideWidth = open ? view.root.offsetWidth : 0;
  document.getElementById("controls").style.right = TesselorPage.besideWidth + "px";
  window.dispatchEvent(new Event("resize"));
}
