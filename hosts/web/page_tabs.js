// PageTabs: one tab at a time plays a game folder. A tab holds the folder's lock
// (Web Locks) while its game runs; another tab that opens finds it taken, and
// says so on the page. "Play here" asks the tab that plays to give the game up:
// it saves as a hang-up does, lets go, and the new tab starts from what is then
// stored. Where Web Locks are missing (a page over plain HTTP from another
// host), the tabs ask each other over a BroadcastChannel (see TabsByMessage);
// where that is missing too, every tab plays (nothing to ask).
"use strict";

const kChannelName = "tesselor";
// How long a tab without locks waits for a tab that plays to say so. A later
// answer is still heeded: of two tabs that both play, one gives way.
const kAnswerWaitMs = 300;

class PageTabs {
  constructor() {
    this.held = null; // the folder this tab plays
    this.letGo = null;
    this.onTakeOver = null; // called when another tab asks for the folder this one plays
    this.locks = navigator.locks && typeof navigator.locks.request === "function" ? navigator.locks : null;
    this.channel = typeof BroadcastChannel === "function" ? new BroadcastChannel(kChannelName) : null;
    this.messages = !this.locks && this.channel ? new TabsByMessage(this) : null;
    if (this.channel) this.channel.onmessage = (event) => this.hear(event.data || {});
  }

  hear(message) {
    if (message.take && message.take === this.held && this.onTakeOver) this.onTakeOver();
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
      const hold = (lock) => new Promise((resolve) => {
        this.hold(folder, resolve);
        granted();
      });
      this.locks.request(name, { ifAvailable: true }, (lock) => {
        if (lock) return hold(lock);
        busy();
        this.locks.request(name, (later) => (wanted() ? hold(later) : undefined));
      });
      return;
    }
    if (this.messages) return this.messages.acquire(folder, granted, busy, wanted);
    this.hold(folder, null);
    granted();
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
    if (letGo) letGo();
    if (held !== null && this.messages) this.say({ free: held });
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
// asking at once) both hear the other's "here", and the same one gives way:
// the one taken over with "Play here" wins, then the one that began first.
class TabsByMessage {
  constructor(tabs) {
    this.tabs = tabs;
    this.id = Math.random().toString(36).slice(2) + "." + Date.now().toString(36);
    this.waiting = null; // {folder, granted, busy, wanted, urgent, answered, round}
    this.since = null; // [urgent ? 0 : 1, time, id]: the lower plays on
  }

  acquire(folder, granted, busy, wanted) {
    this.waiting = { folder, granted, busy, wanted, urgent: false, answered: false, round: 0 };
    this.ask();
  }

  takeOver(folder) {
    const waiting = this.waiting;
    if (!waiting || waiting.folder !== folder) return;
    waiting.urgent = true;
    this.ask(); // unanswered (the tab that played has gone), this tab plays
  }

  ask() {
    const waiting = this.waiting;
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
      this.since = [waiting.urgent ? 0 : 1, Date.now(), this.id];
      this.tabs.hold(waiting.folder, null);
      this.sayHere();
      waiting.granted();
    }, kAnswerWaitMs);
  }

  sayHere() {
    this.tabs.say({ here: this.tabs.held, since: this.since });
  }

  hear(message) {
    const held = this.tabs.held;
    const waiting = this.waiting;
    const forWaiting = (folder) => waiting && folder === waiting.folder;
    if (message.ask && message.ask === held) this.sayHere();
    if (forWaiting(message.here)) waiting.answered = true;
    if (forWaiting(message.ask) && message.urgent && !waiting.urgent) waiting.answered = true;
    if (forWaiting(message.free)) this.ask();
    if (message.here && message.here === held && playsFirst(message.since, this.since) && this.tabs.onTakeOver) {
      this.tabs.onTakeOver();
    }
  }
}

function playsFirst(a, b) {
  for (let i = 0; i < a.length; i++) if (a[i] !== b[i]) return a[i] < b[i];
  return false;
}
