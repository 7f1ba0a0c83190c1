// PageTabs: one tab at a time plays a game folder. A tab holds the folder's lock
// (Web Locks) while its game runs; another tab that opens finds it taken, and
// says so on the page. "Play here" asks the tab that plays to give the game up:
// it saves as a hang-up does, lets go, and the new tab starts from what is then
// stored. Where Web Locks are missing (a page over plain HTTP from another
// host), the tabs ask each other over a BroadcastChannel (see TabsByMessage);
// where that is missing too, every tab plays (nothing to ask).
//
// A tab's stores can reach another tab's storage later than its lock or its
// word that it let go: the tab that lets go hands the folder's files over in a
// message, and the tab that plays next stores them before its game starts.
"use strict";

const kChannelName = "tesselor";
// How long a tab without locks waits for a tab that plays to say so. A later
// answer is still heeded: of two tabs that both play, one gives way.
const kAnswerWaitMs = 300;
// How long a tab granted the lock after a wait waits for the files of the tab
// that let go: they come at once, unless that tab ended without letting go.
const kHandOverWaitMs = 2000;

// The time, alike in every tab (and whatever a page does to its Date).
function tabsNow() {
  return performance.timeOrigin + performance.now();
}

class PageTabs {
  constructor(storage) {
    this.storage = storage;
    this.held = null; // the folder this tab plays
    this.letGo = null;
    this.handOvers = new Map(); // folder: {time, files} the last tab to let it go left
    this.onTakeOver = null; // called when another tab asks for the folder this one plays
    this.askedElsewhere = null; // {folder, time} of the last "Play here" pressed in another tab
    this.locks = navigator.locks && typeof navigator.locks.request === "function" ? navigator.locks : null;
    // The page's first ask for a lock (index.html), made before its scripts had loaded.
    this.firstAsk = this.locks && typeof tesselorFirstAsk === "object" ? tesselorFirstAsk : null;
    this.channel = typeof BroadcastChannel === "function" ? new BroadcastChannel(kChannelName) : null;
    this.messages = !this.locks && this.channel ? new TabsByMessage(this) : null;
    if (this.channel) this.channel.onmessage = (event) => this.hear(event.data || {});
  }

  hear(message) {
    if (message.take && message.take === this.held && this.onTakeOver) this.onTakeOver();
    if (message.take && message.take !== this.held) this.askedElsewhere = { folder: message.take, time: tabsNow() };
    if (message.free) this.handOvers.set(message.free, { time: message.time, files: message.files });
    if (this.messages) this.messages.hear(message);
  }

  say(message) {
    this.channel.postMessage(message);
  }

  // Calls granted() once this tab holds the folder. When another tab plays it,
  // calls busy() first, and granted() once the other tab has let go (its game
  // ended, its tab closed, or given up to "Play here"), if wanted() still says so.
  acquire(folder, granted, busy, wanted) {
    if (this.locks) {
      const name = "tesselor/" + folder;
      const ask = this.askIfFree(folder);
      const hold = (letGo, waited) => {
        this.hold(folder, letGo);
        this.whenHandedOver(folder, ask.at, waited ? kHandOverWaitMs : 0, granted);
      };
      ask.answer.then((letGo) => {
        if (letGo) return wanted() ? hold(letGo, false) : letGo(); // asked again meanwhile
        busy();
        this.waitInLine(name, folder, () => new Promise((letGo) => hold(letGo, true)), wanted);
      });
      return;
    }
    if (this.messages) {
      return this.messages.acquire(folder, (from) => this.whenHandedOver(folder, from, 0, granted), busy, wanted);
    }
    this.hold(folder, null);
    granted();
  }

  // Asks for the folder's lock if no tab holds it: {at, answer}, the answer being
  // the lock's release, or null while another tab holds it. The page's first
  // ask serves if it was for this folder; any other is let go.
  askIfFree(folder) {
    const first = this.firstAsk;
    this.firstAsk = null;
    if (first && first.folder === folder) return first;
    if (first) first.answer.then((letGo) => letGo && letGo());
    return { at: tabsNow(), answer: askLockIfFree(this.locks, folder) }; // index.html
  }

  // Waits for the folder's lock behind the tabs that wait already. The lock
  // goes to them in the order they began to wait, but "Play here" means the tab
  // it was pressed in: a tab granted the lock soon after another tab's "Play
  // here" passes it on (once) and waits again, behind that tab.
  waitInLine(name, folder, hold, wanted) {
    this.locks.request(name, (lock) => {
      if (!wanted()) return undefined;
      const asked = this.askedElsewhere;
      this.askedElsewhere = null;
      if (!asked || asked.folder !== folder || tabsNow() - asked.time > kHandOverWaitMs) return hold(lock);
      this.waitInLine(name, folder, hold, wanted);
      return undefined;
    });
  }

  // Calls granted() once the files of the tab that let the folder go since
  // `asked` are stored here, or when `waitMs` has gone without them.
  whenHandedOver(folder, asked, waitMs, granted) {
    const handOver = this.handOvers.get(folder);
    if (handOver && handOver.time >= asked) {
      this.store(folder, handOver.files);
      return granted();
    }
    if (waitMs <= 0) return granted();
    setTimeout(() => this.whenHandedOver(folder, asked, waitMs - 50, granted), 50);
  }

  // The folder's stored files: {key: text}.
  files(folder) {
    const files = {};
    const prefix = kStorePrefix + folder + "/";
    try {
      for (let i = 0; i < this.storage.length; i++) {
        const key = this.storage.key(i);
        if (key.startsWith(prefix)) files[key] = this.storage.getItem(key);
      }
    } catch (error) {
      // no storage to hand over: the next tab reads what it has
    }
    return files;
  }

  store(folder, files) {
    try {
      for (const key of Object.keys(this.files(folder))) if (!(key in files)) this.storage.removeItem(key);
      for (const [key, text] of Object.entries(files)) {
        if (this.storage.getItem(key) !== text) this.storage.setItem(key, text);
      }
    } catch (error) {
      // the storage refuses: the game reads what it has
    }
  }

  hold(folder, letGo) {
    this.held = folder;
    this.letGo = letGo;
  }

  // Lets go of the folder: when the game has ended, and as the page closes
  // (after its save), since a closing page's game may never get to end.
  release() {
    const letGo = this.letGo;
    const held = this.held;
    this.held = null;
    this.letGo = null;
    if (held !== null && this.channel) {
      const message = { free: held, time: tabsNow(), files: this.files(held) };
      this.say(this.messages ? Object.assign(message, this.messages.freeing()) : message);
    }
    if (letGo) letGo();
  }

  // Asks the tab that plays the folder to give it up; the wait acquire() began
  // then takes it, ahead of every other tab that waits.
  takeOver(folder) {
    if (this.channel) this.say({ take: folder });
    if (this.messages) this.messages.takeOver(folder);
  }
}

// The tabs' lock kept by messages. A tab that wants a folder asks for it; the
// tab that plays it answers "here". Unanswered, the asking tab plays and says
// "here" to all; the tab that then lets go says "free", and every tab that waits
// asks again. Two tabs that both end up playing (an answer that came late, two
// asking at once, a tab too slow to hand over) hear the other's "here" or
// "free", and the same one gives way: the one "Play here" was pressed in and
// handed the folder wins, then the one that began first. The one that gave way
// keeps nothing (the other's files are newer) and waits for "free" without
// asking, unless a "free" came already: it never waits for one that is gone.
class TabsByMessage {
  constructor(tabs) {
    this.tabs = tabs;
    this.id = Math.random().toString(36).slice(2);
    this.waiting = null; // {folder, granted, busy, wanted, urgent, answered, handedOver, round, from}
    this.since = null; // [urgent and handed over ? 0 : 1, time, id]: the lower plays on
    this.urgent = false; // this tab's play began with "Play here"
    this.gaveWay = null; // {folder, time, urgent}: the play this tab last gave up to another
  }

  acquire(folder, granted, busy, wanted) {
    const gaveWay = this.gaveWay && this.gaveWay.folder === folder ? this.gaveWay : null;
    this.gaveWay = null;
    this.waiting = {
      folder, granted, busy, wanted, urgent: !!(gaveWay && gaveWay.urgent), answered: false,
      handedOver: false, round: 0, from: gaveWay ? gaveWay.time : tabsNow(),
    };
    const freed = this.tabs.handOvers.get(folder);
    if (gaveWay && freed && freed.time >= gaveWay.time) this.waiting.handedOver = true;
    if (!gaveWay || this.waiting.handedOver) return this.ask();
    busy();
  }

  // The tab that plays hands over at once ("free"); one that has gone without
  // a word (a tab the browser discarded) never will, and after a while this
  // tab asks again, and plays if no tab answers.
  takeOver(folder) {
    const waiting = this.waiting;
    if (!waiting || waiting.folder !== folder) return;
    waiting.urgent = true;
    const round = waiting.round;
    setTimeout(() => this.waiting === waiting && waiting.round === round && this.ask(), kHandOverWaitMs);
  }

  ask() {
    const waiting = this.waiting;
    if (!waiting) return;
    if (!waiting.wanted()) {
      this.waiting = null;
      return;
    }
    const round = ++waiting.round;
    waiting.answered = false;
    this.tabs.say({ ask: waiting.folder, urgent: waiting.urgent });
    setTimeout(() => {
      if (this.waiting !== waiting || waiting.round !== round) return;
      if (waiting.answered) return waiting.busy();
      this.waiting = null;
      if (!waiting.wanted()) return;
      // Unanswered without a hand-over, the tab that played may only be slow:
      // should it answer yet, it plays on.
      this.since = [waiting.urgent && waiting.handedOver ? 0 : 1, tabsNow(), this.id];
      this.urgent = waiting.urgent;
      this.tabs.hold(waiting.folder, null);
      this.sayHere();
      waiting.granted(waiting.from);
    }, kAnswerWaitMs);
  }

  sayHere() {
    this.tabs.say({ here: this.tabs.held, since: this.since });
  }

  // What this tab's "free" carries beside the files: the play it ends.
  freeing() {
    return { since: this.since };
  }

  hear(message) {
    const held = this.tabs.held;
    const waiting = this.waiting;
    const forWaiting = (folder) => waiting && folder === waiting.folder;
    if (message.ask && message.ask === held) this.sayHere();
    if (forWaiting(message.here)) waiting.answered = true;
    if (forWaiting(message.ask) && message.urgent && !waiting.urgent) waiting.answered = true;
    if (forWaiting(message.free)) {
      waiting.handedOver = true;
      this.ask();
    }
    // A "free" from a play that began before this one and ended only now:
    // that tab played all along, and this one began from what it had then kept.
    const other = message.here || message.free;
    if (other && other === held && message.since && playsFirst(message.since, this.since)) {
      this.giveWay(held);
    }
  }

  giveWay(folder) {
    this.gaveWay = { folder, time: this.since[1], urgent: this.urgent };
    if (this.tabs.onTakeOver) this.tabs.onTakeOver(true);
  }
}

function playsFirst(a, b) {
  for (let i = 0; i < a.length; i++) if (a[i] !== b[i]) return a[i] < b[i];
  return false;
}
