// The page around the program: it makes the screen, keys, sound and storage
// objects the program's imports use (TesselorPage), keeps the game's folder in
// the browser's storage, runs the program, offers "Play again" when it ends,
// and makes the game save and end when the page is hidden or closed.
"use strict";

const kFolder = "/tesselor";
const kDataName = "TESLR.DAT";
const kSaveName = "TESLR.PPT";

// The game's folder, kept in IndexedDB. persist() stores the folder's files in
// one transaction, so a save is kept whole or not at all, and reports 0 only
// once the browser has confirmed it. Its requests are all made before it returns
// and the transaction is committed at once, so a save made as the page closes
// still reaches the storage. When the storage refuses, the folder is read back
// from it, so what the game sees is what is kept. The quilt data file is the
// page's, written afresh for every game, and never stored.
const kIoError = 5;

class PageStorage {
  constructor(module, path = kFolder) {
    this.module = module;
    this.path = path;
    this.folder = null;
    this.storedPaths = [];
    this.dataFile = new Uint8Array(0);
  }

  mount(done) {
    const FS = this.module.FS;
    FS.mkdir(this.path);
    FS.mount(FS.filesystems.IDBFS, {}, this.path);
    FS.chdir(this.path);
    this.folder = FS.lookupPath(this.path).node.mount;
    // Without storage the game still plays; its saves then report the failure.
    this.readBack(done);
  }

  readBack(done) {
    const FS = this.module.FS;
    FS.syncfs(true, () => {
      FS.filesystems.IDBFS.getLocalSet(this.folder, (error, local) => {
        if (!error) this.storedPaths = Object.keys(local.entries);
        this.writeDataFile(this.dataFile);
        done();
      });
    });
  }

  writeDataFile(bytes) {
    this.dataFile = bytes;
    this.module.FS.writeFile(this.path + "/" + kDataName, bytes);
  }

  persist(done) {
    const IDBFS = this.module.FS.filesystems.IDBFS;
    const db = IDBFS.dbs[this.folder.mountpoint];
    if (!db) return done(kIoError);
    const refused = () => this.readBack(() => done(kIoError));
    IDBFS.getLocalSet(this.folder, (error, local) => {
      if (error) return refused();
      delete local.entries[this.path + "/" + kDataName];
      // Every stored entry counts as stale, so every file is written again and
      // whatever the folder no longer holds is deleted.
      const stale = {};
      for (const path of this.storedPaths) stale[path] = { timestamp: { getTime: () => -1 } };
      let transaction = null;
      const open = db.transaction;
      db.transaction = (...args) => (transaction = open.apply(db, args));
      try {
        IDBFS.reconcile(local, { type: "remote", db: db, entries: stale }, (error) => {
          if (error) return refused();
          this.storedPaths = Object.keys(local.entries);
          done(0);
        });
      } catch (error) {
        refused();
      } finally {
        delete db.transaction;
      }
      if (transaction && transaction.commit) transaction.commit();
    });
  }
}

// When the page is hidden or closed the program is asked to leave: every wait
// ends at once, the quilt in play is saved, and the program ends. It starts
// again when the page is shown again.
class PageLife {
  constructor() {
    this.leaving = false;
    this.timer = null;
    this.sleeper = null;
  }

  sleep(milliseconds, wakeUp) {
    if (this.leaving) return wakeUp();
    this.sleeper = wakeUp;
    this.timer = setTimeout(() => this.wake(), milliseconds);
  }

  wake() {
    clearTimeout(this.timer);
    const sleeper = this.sleeper;
    this.sleeper = null;
    if (sleeper) sleeper();
  }

  leave() {
    this.leaving = true;
    this.wake();
    TesselorPage.keys.wake();
  }
}

const TesselorPage = {
  screen: null,
  keys: new PageKeys(),
  audio: new PageAudio(),
  life: new PageLife(),
  storage: null,
  aids: null, // the hints, the marks and the records panel (page_aids.js)
  running: false,
  dataFile: null, // the bytes of the quilt file the next game reads
  restartPending: false, // a new game starts as soon as this one has ended and the page is shown
  besideWidth: 0,
  storages: {}, // every game folder mounted, by its path
  nextGame: null, // { path, bytes, fresh }: the folder and quilts the next game plays
  waitingForGame: false, // for the game of another tab or window to end
};

// The quilt studio ("Make a quilt") is files of its own, fetched only when it is
// opened, by its link or by a shared quilt's link (#q=...): a player who never
// opens it loads nothing of it.
const kStudioFiles = ["studio.js", "studio_grid.js", "studio_files.js", "studio_picture.js", "studio_view.js"];
const kStudioLink = /^#q=/;

function openStudio(link) {
  if (typeof TesselorStudioView !== "undefined") return TesselorStudioView.open(link);
  const style = document.createElement("link");
  style.rel = "stylesheet";
  style.href = "studio.css";
  document.head.appendChild(style);
  kStudioFiles.forEach((name, i) => {
    const script = document.createElement("script");
    script.src = name;
    script.async = false; // run in order, fetched together
    if (i === kStudioFiles.length - 1) script.onload = () => TesselorStudioView.open(link);
    document.body.appendChild(script);
  });
}

function layOut() {
  const controls = document.getElementById("controls");
  const below = controls.offsetHeight;
  const beside = TesselorPage.besideWidth; // the quilt studio's, while it is open beside the game
  TesselorPage.screen.fit(window.innerWidth - beside, Math.max(50, window.innerHeight - below));
}

// One game at a time over the page's tabs and windows, as in a game folder: they
// share one storage, and a second tab's game would put its quilts over the
// first one's. A tab that finds a game playing elsewhere says so and waits; its
// game starts once the other has ended (its tab closed or hidden), and reads the
// storage afresh, with whatever the other tab saved.
const kGameLock = "tesselor-game";
const kBusyText = "A game is already running in another tab or window.";

function showBusy(busy) {
  const line = document.getElementById("busy");
  line.textContent = kBusyText;
  line.hidden = !busy;
}

// Holds the lock for as long as the game plays.
function playHolding(storageFresh) {
  return new Promise((release) => {
    if (storageFresh) return runProgram(release);
    TesselorPage.storage.readBack(() => runProgram(release));
  });
}

function runGame(storageFresh = false) {
  const page = TesselorPage;
  if (page.nextGame) return enterFolder(page.nextGame, runGame);
  document.getElementById("again").hidden = true;
  if (!navigator.locks) return runProgram(() => {});
  if (page.waitingForGame) return;
  navigator.locks.request(kGameLock, { ifAvailable: true }, (lock) => {
    if (lock) return playHolding(storageFresh);
    showBusy(true);
    page.waitingForGame = true;
    navigator.locks.request(kGameLock, () => {
      page.waitingForGame = false;
      showBusy(false);
      if (document.visibilityState === "visible") return playHolding(false);
      page.restartPending = true;  // shown again, it starts then
    });
  });
}

// Runs the program; `done` is called once it has ended.
function runProgram(done) {
  const page = TesselorPage;
  page.life.leaving = false;
  page.storage.writeDataFile(page.dataFile);
  page.running = true;
  Module.ccall("tesselor_run", "number", [], [], { async: true }).then(() => {
    page.running = false;
    done();
    if (page.restartPending && document.visibilityState === "visible") {
      page.restartPending = false;
      return runGame();
    }
    if (!page.life.leaving) document.getElementById("again").hidden = false;
  });
}

// The next game's folder, mounted at its first use; `fresh` drops the save there,
// so that the quilts given start at quilt 1.
function enterFolder(next, done) {
  const page = TesselorPage;
  page.nextGame = null;
  const FS = Module.FS;
  const enter = (storage) => {
    page.storage = storage;
    page.dataFile = next.bytes;
    FS.chdir(next.path);
    if (next.fresh) {
      for (const name of FS.readdir(next.path))
        if (name.toUpperCase() === kSaveName) FS.unlink(next.path + "/" + name);
    }
    done();
  };
  const known = page.storages[next.path];
  if (known) return enter(known);
  const storage = (page.storages[next.path] = new PageStorage(Module, next.path));
  storage.mount(() => enter(storage));
}

// Plays a quilt file in a game folder of its own (/tesselor-<folder>), which keeps
// its own save: the shipped series' folder and its save are never touched. The
// game in play is saved and ended first. quilts: the file's text or bytes.
function playGame({ folder, quilts, fresh }) {
  const bytes = typeof quilts === "string" ? Uint8Array.from(quilts, (c) => c.charCodeAt(0) & 0xff) : quilts;
  TesselorPage.nextGame = { path: kFolder + "-" + folder, bytes, fresh: Boolean(fresh) };
  restartGame();
}
TesselorPage.playGame = playGame;

// Ends the game in play (saving its quilt) and starts a new one once it has ended.
function restartGame() {
  const page = TesselorPage;
  if (!page.running) return runGame();
  page.restartPending = true;
  page.life.leave();
}

function onHidden() {
  const page = TesselorPage;
  if (!page.running) return;
  page.restartPending = true;
  page.life.leave();
}

function onShown() {
  const page = TesselorPage;
  if (page.restartPending && !page.running) {
    page.restartPending = false;
    runGame();
  }
}

function pickDataFile(input) {
  const file = input.files[0];
  if (!file) return;
  file.arrayBuffer().then((buffer) => {
    // A file of the player's own plays in the game's own folder, as it always has.
    TesselorPage.nextGame = { path: kFolder, bytes: new Uint8Array(buffer), fresh: false };
    input.value = "";
    restartGame();
  });
}

function startPage() {
  const page = TesselorPage;
  const canvas = document.getElementById("screen");
  page.screen = new ScreenCanvas(canvas);
  page.storage = new PageStorage(Module);
  const firstInput = () => page.audio.resume();
  page.keys.listen(window, firstInput);
  page.aids = new PageAids(page.screen, page.keys);
  page.aids.attach(document, () => {
    firstInput();
    canvas.focus();
  });
  const touch = window.matchMedia("(pointer: coarse)").matches || navigator.maxTouchPoints > 0;
  const buttons = document.getElementById("buttons");
  buttons.hidden = !touch;
  if (touch) page.keys.listenTouch(canvas, buttons.querySelectorAll("button"), firstInput);
  canvas.addEventListener("click", () => canvas.focus());
  document.getElementById("again").addEventListener("click", () => {
    canvas.focus();
    runGame();
  });
  const picker = document.getElementById("datafile");
  document.getElementById("pick").addEventListener("click", (event) => {
    event.preventDefault();
    picker.click();
  });
  picker.addEventListener("change", () => pickDataFile(picker));
  document.getElementById("make").addEventListener("click", (event) => {
    event.preventDefault();
    openStudio();
  });
  if (kStudioLink.test(location.hash)) openStudio(location.hash);
  document.addEventListener("visibilitychange", () => {
    if (document.visibilityState === "hidden") onHidden();
    else onShown();
  });
  // A reload or a closed tab: the save runs at beforeunload, while the page can
  // still reach its storage; by pagehide the transaction no longer completes.
  window.addEventListener("beforeunload", onHidden);
  window.addEventListener("pagehide", onHidden);
  window.addEventListener("pageshow", onShown);
  window.addEventListener("resize", layOut);
  layOut();
  canvas.focus();
}

var Module = {
  onRuntimeInitialized: function () {
    const data = fetch(kDataName).then((r) => (r.ok ? r.arrayBuffer() : new ArrayBuffer(0)));
    TesselorPage.storages[kFolder] = TesselorPage.storage;
    TesselorPage.storage.mount(() => {
      data.then((buffer) => {
        TesselorPage.dataFile = new Uint8Array(buffer);
        runGame(true);
      });
    });
  },
};

startPage();
if ("serviceWorker" in navigator && location.protocol !== "file:") {
  navigator.serviceWorker.register("sw.js");
}
