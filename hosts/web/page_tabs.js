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

  // Calls granted() once this tab holds the folder, or busy() when another tab
  // plays it (with `wait`, it waits for the other tab to let go instead).
  acquire(folder, wait, granted, busy) {
    if (navigator.locks && typeof navigator.locks.request === "function") {
      const options = wait ? {} : { ifAvailable: true };
      navigator.locks.request("tesselor/" + folder, options, (lock) => {
        if (!lock) return busy();
        return new Promise((resolve) => {
          this.hold(folder, resolve);
          granted();
        });
      });
      return;
    }
    if (!this.channel || wait) {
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

  // Asks the tab that plays the folder to give it up, then waits for it.
  takeOver(folder, granted) {
    if (this.channel) this.channel.postMessage({ take: folder });
    if (navigator.locks && typeof navigator.locks.request === "function") {
      return this.acquire(folder, true, granted, () => {});
    }
    // Without locks, the other tab's game ends as soon as the message reaches it.
    setTimeout(() => this.acquire(folder, true, granted, () => {}), kAnswerWaitMs);
  }
}
