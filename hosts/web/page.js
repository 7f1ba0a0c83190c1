// The page around the program: it makes the screen, keys, sound and storage
// objects the program's imports use (TesselorPage), keeps the game's folder in
// the browser's storage, runs the program, offers "Play again" when it ends,
// and makes the game save and end when the page is hidden or closed.
"use strict";

const kFolder = "/tesselor";
const kDataName = "TESLR.DAT";

// The game's folder, kept in IndexedDB. persist() stores the folder's files in
// one transaction, so a save is kept whole or not at all, and reports 0 only
// once the browser has confirmed it. Its requests are all made before it returns
// and the transaction is committed at once, so a save made as the page closes
// still reaches the storage. When the storage refuses, the folder is read back
// from it, so what the game sees is what is kept. The quilt data file is the
// page's, written afresh for every game, and never stored.
const kIoError = 5;

class PageStorage {
  constructor(module) {
    this.module = module;
    this.folder = null;
    this.storedPaths = [];
    this.dataFile = new Uint8Array(0);
  }

  mount(done) {
    const FS = this.module.FS;
    FS.mkdir(kFolder);
    FS.mount(FS.filesystems.IDBFS, {}, kFolder);
    FS.chdir(kFolder);
    this.folder = FS.lookupPath(kFolder).node.mount;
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
    this.module.FS.writeFile(kFolder + "/" + kDataName, bytes);
  }

  persist(done) {
    const IDBFS = this.module.FS.filesystems.IDBFS;
    const db = IDBFS.dbs[this.folder.mountpoint];
    if (!db) return done(kIoError);
    const refused = () => this.readBack(() => done(kIoError));
    IDBFS.getLocalSet(this.folder, (error, local) => {
      if (error) return refused();
      delete local.entries[kFolder + "/" + kDataName];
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
  waitingForGame: false, // for the game of another tab or window to end
};

function layOut() {
  const controls = document.getElementById("controls");
  const below = controls.offsetHeight;
  TesselorPage.screen.fit(window.innerWidth, Math.max(50, window.innerHeight - below));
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
    if (storageFresh) return playGame(release);
    TesselorPage.storage.readBack(() => playGame(release));
  });
}

function runGame(storageFresh = false) {
  const page = TesselorPage;
  document.getElementById("again").hidden = true;
  if (!navigator.locks) return playGame(() => {});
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
function playGame(done) {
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
    TesselorPage.dataFile = new Uint8Array(buffer);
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
