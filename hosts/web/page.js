// The page around the program: it makes the screen, keys, sound and folder
// objects the program's imports use (TesselorPage), chooses the game folder and
// its quilt data, plays one game at a time in one tab at a time, offers a new
// game when one ends, keeps the game while the page is hidden, and makes it save
// and end when the page closes.
//
// Other parts of the page start games through one call:
//   playGame({ folder: "<name>", quilts: "<TESLR.DAT text or bytes>" or null, fresh })
// plays in the game folder of that name (its own save, beside the others) with
// that quilt data (null: the shipped quilts), ending the game in play first,
// saved as a hang-up saves it; `fresh` drops the folder's save first, so the
// quilts start at quilt 1.
"use strict";

const kShippedFolder = "shipped";
const kGamesKey = "tesselor:games"; // the player's own quilt files: [{folder, name}]
const kQuiltsPrefix = "tesselor:quilts/"; // the quilt data of each own file's folder
const kChosenKey = "tesselor:chosen"; // the folder played last
const kQuiltDataRefused = 256;
const kSaveName = "TESLR.PPT"; // added to the program's status: the data file screen was shown

// The page's side of the program's waits. Leaving (closing, or taken over by
// another tab) ends every wait and the game saves and ends; a keep request (the
// page hidden) ends the wait in hand, the game saves what leaving would keep,
// and waits on.
class PageLife {
  constructor() {
    this.leaving = false;
    this.keepRequested = false;
    this.timer = null;
    this.sleeper = null;
  }

  reset() {
    this.leaving = false;
    this.keepRequested = false;
  }

  sleep(milliseconds, wakeUp) {
    if (this.leaving || this.keepRequested) return wakeUp(this.keepRequested ? 1 : 0);
    this.sleeper = wakeUp;
    this.timer = setTimeout(() => this.wake(0), milliseconds);
  }

  waitKey(wakeUp) {
    if (this.leaving || this.keepRequested) return wakeUp();
    TesselorPage.keys.whenKey(wakeUp);
  }

  wake(early) {
    clearTimeout(this.timer);
    const sleeper = this.sleeper;
    this.sleeper = null;
    if (sleeper) sleeper(early);
  }

  leave() {
    this.leaving = true;
    this.wake(0);
    TesselorPage.keys.wake();
  }

  askKeep() {
    this.keepRequested = true;
    this.wake(1);
    TesselorPage.keys.wake();
  }

  takeKeepRequest() {
    const asked = this.keepRequested;
    this.keepRequested = false;
    return asked;
  }
}

const TesselorPage = {
  screen: null,
  keys: new PageKeys(),
  audio: new PageAudio(),
  life: new PageLife(),
  tabs: new PageTabs(pageStorage()),
  aids: null, // the hints, the marks and the records panel (page_aids.js)
  besideWidth: 0, // the quilt studio's, while it is open beside the game
  storage: pageStorage(),
  folder: null, // the PageFolder of the game in play
  shippedQuilts: new Uint8Array(0),
  choice: { folder: kShippedFolder, quilts: null },
  running: false,
  starting: false, // this tab holds the game's lock and waits for the program to load
  ended: false, // a game has ended here and none has started since: a key starts one
  afterEnd: null, // what to do once the game in play has ended
  takenOver: false, // another tab took the game over
};

function storedItem(key) {
  try {
    return TesselorPage.storage ? TesselorPage.storage.getItem(key) : null;
  } catch (error) {
    return null;
  }
}

// False when the storage refuses: the page goes on without remembering.
function storeItem(key, value) {
  try {
    if (value === null) TesselorPage.storage.removeItem(key);
    else TesselorPage.storage.setItem(key, value);
    return true;
  } catch (error) {
    return false;
  }
}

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
    script.onerror = lookForNewBuild;
    document.body.appendChild(script);
  });
}

function layOut() {
  const controls = document.getElementById("controls");
  const below = controls.offsetHeight;
  const beside = TesselorPage.besideWidth;
  TesselorPage.screen.fit(window.innerWidth - beside, Math.max(50, window.innerHeight - below));
}

// The screen is laid out again only when a notice comes or goes.
function showNotice(id, shown) {
  const notice = document.getElementById(id);
  if (notice.hidden === !shown) return;
  notice.hidden = !shown;
  if (id === "elsewhere") document.getElementById("busy").hidden = !shown;
  layOut();
}

// Starts a game in the folder chosen, once this tab may play it. The first
// game asks for its lock while the program still loads, so that neither waits
// for the other.
function beginGame() {
  const page = TesselorPage;
  if (page.running || page.starting) return;
  page.ended = false;
  page.takenOver = false;
  showNotice("again", false);
  showNotice("elsewhere", false);
  const folder = page.choice.folder;
  const asked = (page.asked = {}); // this game's start, and no other
  page.tabs.acquire(folder, () => {
    showNotice("elsewhere", false);
    page.starting = true;
    programLoaded.then(() => page.asked === asked && startHeldGame(folder));
  }, () => showNotice("elsewhere", true),
  () => page.asked === asked && !page.running);
}

// The lock is held and the program loaded: the game starts, unless another
// folder was chosen meanwhile, whose lock it asks for instead.
function startHeldGame(folder) {
  const page = TesselorPage;
  page.starting = false;
  if (page.choice.folder !== folder) {
    page.tabs.release();
    return beginGame();
  }
  runGame(folder);
}

function runGame(folder) {
  const page = TesselorPage;
  const quilts = page.choice.quilts === null ? page.shippedQuilts : page.choice.quilts;
  page.folder = new PageFolder(folder, quilts, page.storage);
  page.folder.load();
  if (page.choice.fresh) {
    page.choice.fresh = false;
    page.folder.remove(kSaveName);
  }
  page.life.reset();
  page.keys.clear();
  page.running = true;
  page.announcer.reset();
  Module.ccall("tesselor_run", "number", [], [], { async: true }).then(gameEnded);
}

function gameEnded(status) {
  const page = TesselorPage;
  page.running = false;
  page.tabs.release();
  if (status >= kQuiltDataRefused && page.choice.folder !== kShippedFolder) forgetOwnFile(page.choice.folder);
  const next = page.afterEnd;
  page.afterEnd = null;
  if (next) return next();
  if (page.takenOver) return beginGame(); // waits, as any tab does, for the other to end
  if (page.life.leaving) return; // closing
  page.ended = true;
  showNotice("again", true);
}

// Ends the game in play (saved as a hang-up saves it), then does `then`.
function endGameThen(then) {
  const page = TesselorPage;
  if (!page.running) return then();
  page.afterEnd = then;
  page.life.leave();
}

function playGame(choice) {
  const page = TesselorPage;
  const folder = String((choice && choice.folder) || kShippedFolder);
  const given = choice && choice.quilts;
  const quilts = typeof given === "string" ? textToBytes(given) : given instanceof Uint8Array ? given : null;
  page.choice = { folder: folder, quilts: quilts, fresh: !!(choice && choice.fresh) };
  storeItem(kChosenKey, folder);
  showGameList();
  endGameThen(beginGame);
}

// The player's own quilt files, remembered with their quilt data.
function ownFiles() {
  try {
    const list = JSON.parse(storedItem(kGamesKey) || "[]");
    return Array.isArray(list) ? list.filter((g) => g && typeof g.folder === "string") : [];
  } catch (error) {
    return [];
  }
}

// A folder of its own for each different file: the same file loaded again plays on.
function folderForFile(bytes) {
  let hash = 0x811c9dc5;
  for (const byte of bytes) hash = Math.imul(hash ^ byte, 0x01000193) >>> 0;
  return "own-" + hash.toString(16).padStart(8, "0") + "-" + bytes.length;
}

function addOwnFile(name, bytes) {
  const folder = folderForFile(bytes);
  const text = bytesToText(bytes);
  if (storeItem(kQuiltsPrefix + folder, text)) {
    const list = ownFiles().filter((g) => g.folder !== folder);
    list.push({ folder: folder, name: String(name) });
    storeItem(kGamesKey, JSON.stringify(list));
  }
  return { folder: folder, quilts: text };
}

// A file the game could not read is played once; the next game is the shipped series.
function forgetOwnFile(folder) {
  storeItem(kGamesKey, JSON.stringify(ownFiles().filter((g) => g.folder !== folder)));
  storeItem(kQuiltsPrefix + folder, null);
  TesselorPage.choice = { folder: kShippedFolder, quilts: null };
  storeItem(kChosenKey, kShippedFolder);
  showGameList();
}

function showGameList() {
  const select = document.getElementById("games");
  const games = ownFiles();
  select.textContent = "";
  const shipped = new Option("The shipped quilts", kShippedFolder);
  select.add(shipped);
  for (const game of games) select.add(new Option(game.name, game.folder));
  select.value = TesselorPage.choice.folder;
  select.hidden = games.length === 0;
}

function chooseFromList(folder) {
  if (folder === kShippedFolder) return playGame({ folder: folder, quilts: null });
  const quilts = storedItem(kQuiltsPrefix + folder);
  if (quilts !== null) playGame({ folder: folder, quilts: quilts });
}

function pickDataFile(input) {
  const file = input.files[0];
  if (!file) return;
  file.arrayBuffer().then((buffer) => {
    input.value = "";
    playGame(addOwnFile(file.name, new Uint8Array(buffer)));
  });
}

// The folder played last, if it can still be played.
function restoreChoice() {
  const folder = storedItem(kChosenKey);
  const quilts = folder && folder !== kShippedFolder ? storedItem(kQuiltsPrefix + folder) : null;
  if (quilts !== null) TesselorPage.choice = { folder: folder, quilts: textToBytes(quilts) };
}

// Hidden: the game keeps what leaving would keep and stays where it is. Closing
// (or a reload): the game saves and ends, before the handler returns, since the
// program runs on from the wait at once and every store is complete when made.
function onHidden() {
  if (TesselorPage.running) TesselorPage.life.askKeep();
}

function onClosing() {
  if (!TesselorPage.running) return;
  TesselorPage.life.leave();
  TesselorPage.tabs.release(); // saved: a tab that waits may play
}

// Shown again after the game ended on the way out (a page back from the
// browser's cache): a new game starts from what was kept.
function onShown() {
  const page = TesselorPage;
  if (!page.running && page.life.leaving && !page.takenOver && !page.afterEnd) beginGame();
}

// The waiting tab's game starts as soon as the other tab has let go.
function takeOver() {
  TesselorPage.tabs.takeOver(TesselorPage.choice.folder);
}

function startPage() {
  const page = TesselorPage;
  const canvas = document.getElementById("screen");
  page.screen = new ScreenCanvas(canvas);
  page.announcer = new PageAnnouncer(document.getElementById("said"), page.screen);
  const firstInput = () => page.audio.resume();
  const newGameKey = () => {
    if (!page.ended) return false;
    beginGame();
    return true;
  };
  page.keys.screen = page.screen;
  page.keys.listen(window, firstInput, newGameKey);
  page.aids = new PageAids(page.screen, page.keys);
  page.aids.attach(document, () => {
    firstInput();
    canvas.focus();
  });
  const touch = window.matchMedia("(pointer: coarse)").matches || navigator.maxTouchPoints > 0;
  const pad = document.getElementById("buttons");
  pad.hidden = !touch;
  document.getElementById("hint").hidden = !touch;
  if (touch) page.keys.listenTouch(canvas, pad.querySelectorAll("button"), firstInput, newGameKey);
  page.keys.listenClicks(canvas, firstInput, newGameKey);
  // Another tab's "Play here": the game in play saves and ends, and a game
  // still waiting for the program gives up its lock at once; either way this
  // tab waits for the game again behind the other. A game that gives way to
  // another tab's game that plays on ends keeping nothing: that game is newer.
  page.tabs.onTakeOver = (givingWay) => {
    if (page.running) {
      if (givingWay) page.folder.detach();
      page.takenOver = true;
      page.life.leave();
    } else if (page.starting) {
      page.starting = false;
      page.tabs.release();
      beginGame();
    }
  };
  document.getElementById("again").addEventListener("click", () => {
    canvas.focus();
    beginGame();
  });
  document.getElementById("playhere").addEventListener("click", () => {
    canvas.focus();
    takeOver();
  });
  const picker = document.getElementById("datafile");
  document.getElementById("pick").addEventListener("click", () => picker.click());
  picker.addEventListener("change", () => pickDataFile(picker));
  document.getElementById("games").addEventListener("change", (event) => chooseFromList(event.target.value));
  document.getElementById("make").addEventListener("click", (event) => {
    event.preventDefault();
    openStudio();
  });
  if (kStudioLink.test(location.hash)) openStudio(location.hash);
  // A link pasted into this tab's address bar changes only the fragment.
  window.addEventListener("hashchange", () => kStudioLink.test(location.hash) && openStudio(location.hash));
  document.addEventListener("visibilitychange", () => {
    if (document.visibilityState === "hidden") onHidden();
    else onShown();
  });
  window.addEventListener("beforeunload", onClosing);
  window.addEventListener("pagehide", onClosing);
  window.addEventListener("pageshow", onShown);
  window.addEventListener("resize", layOut);
  restoreChoice();
  showGameList();
  layOut();
  canvas.focus();
}

// The shipped quilts are fetched while the program loads, and the first game
// starts once both are there. An earlier page's save is taken meanwhile: the
// game reads its save only after the title, by which time it is in the folder.
const shippedLoad = fetch(kDataName).then((r) => (r.ok ? r.arrayBuffer() : new ArrayBuffer(0)))
  .catch(() => new ArrayBuffer(0));
importOldSave(TesselorPage.storage).then((imported) => {
  const folder = TesselorPage.folder;
  if (imported && folder && folder.name === kShippedFolder && folder.size("TESLR.PPT") < 0) {
    folder.files.set("TESLR.PPT", imported);
  }
});

// The program, loaded and compiled meanwhile (index.html), and the shipped quilts.
const programReady = new Promise((resolve) => {
  if (Module.ready) resolve();
  else Module.whenReady = resolve;
});
const programLoaded = Promise.all([programReady, shippedLoad]).then(([, buffer]) => {
  TesselorPage.shippedQuilts = new Uint8Array(buffer);
});

// What can wait until the game shows (or it has not shown for a while, as in a
// tab that waits for another).
const kFirstFrameWaitMs = 2000;

TesselorPage.playGame = playGame;
startPage();
beginGame();
watchForUpdates(Promise.race([TesselorPage.screen.firstFrame,
                              new Promise((resolve) => setTimeout(resolve, kFirstFrameWaitMs))]));
