// PageTabs: one tab at a time plays a game folder. A tab holds the folder's lock
// (Web Locks) while its game runs; another tab that opens finds it taken, and
// says so on the page. "Play here" asks the tab that plays to give the game up:
// it saves as a hang-up does, lets go, and the new tab starts from what is then
// stored. Where Web Locks are missing, the tabs ask each other over a
// BroadcastChannel; where that is missing too, every tab plays (nothing to ask).
"use strict";

const kChannelName = "tesselor";
const kAnswerWaitMs = 300; // for the BroadcastChannel's answer: tabs answer at once

class PageTabs {
  constructor() {
    this.held = null; // the folder this tab plays
    this.letGo = null;
    this.onTakeOver = null; // called when another tab asks for the folder this one plays
    this.channel = typeof BroadcastChannel === "function" ? new BroadcastChannel(kChannelName) : null;
    this.heard = new Set();
    if (this.channel) this.channel.onmessage = (event) => this.hear(event.data || {});
  }

  hear(message) {
    if (message.take && message.take === this.held && this.onTakeOver) this.onTakeOver();
    if (message.ask && message.ask === this.held) this.channel.postMessage({ here: this.held });
    if (message.here) this.heard.add(message.here);
  }

  // Calls granted() once this tab holds the folder. When another tab plays it,
  // calls busy() first, and granted() once the other tab has let go (its game
  // ended, its tab closed, or given up to "Play here"), if wanted() still says so.
  acquire(folder, granted, busy, wanted) {
    if (navigator.locks && typeof navigator.locks.request === "function") {
      const name = "tesselor/" + folder;
      const hold = (lock) => new Promise((resolve) => {
        this.hold(folder, resolve);
        granted();
      });
      navigator.locks.request(name, { ifAvailable: true }, (lock) => {
        if (lock) return hold(lock);
        busy();
        navigator.locks.request(name, (later) => (wanted() ? hold(later) : undefined));
      });
      return;
    }
    if (!this.channel) {
      this.hold(folder, null);
      return granted();
    }
    this.heard.delete(folder);
    this.channel.postMessage({ ask: folder });
    setTimeout(() => {
      if (this.heard.has(folder)) return busy();
      this.hold(folder, null);
      granted();
    }, kAnswerWaitMs);
  }

  hold(folder, letGo) {
    this.held = folder;
    this.letGo = letGo;
  }

  release() {
    const letGo = this.letGo;
    this.held = null;
    this.letGo = null;
    if (letGo) letGo();
  }

  // Asks the tab that plays the folder to give it up; the wait acquire() began
  // then takes it. Without locks, this tab plays once the message has reached
  // the other.
  takeOver(folder, granted) {
    if (this.channel) this.channel.postMessage({ take: folder });
    if (navigator.locks && typeof navigator.locks.request === "function") return;
    setTimeout(() => {
      this.hold(folder, null);
      granted();
    }, kAnswerWaitMs);
  }
}
