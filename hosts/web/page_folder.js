// PageFolder: one game folder, its files kept in the browser's localStorage, one
// item per file under "tesselor/<folder>/<file>". A store is a single setItem,
// which is complete when it returns: a save made while the page closes is kept,
// and each item holds one whole file. The folder is read afresh for every game,
// so a game starts from what another tab may have saved since. Without storage
// (blocked, or a private mode that refuses it) the game still plays and its
// saves report the failure.
"use strict";

const kStorePrefix = "tesselor/";
const kDataName = "TESLR.DAT";
// The refusals the program knows (browser.h), which the game names "File not
// found", "Disk full", "Permission denied" and "Path/File access error".
const kNoSuchFile = 1;
const kStorageFull = 2;
const kNotAllowed = 3;
const kIoError = 4;

// The page's localStorage, or null where the page may not use it.
function pageStorage() {
  try {
    const storage = window.localStorage;
    return storage && typeof storage.setItem === "function" ? storage : null;
  } catch (error) {
    return null;
  }
}

// Files are bytes; an item holds each byte as one character (0-255).
function bytesToText(bytes) {
  let text = "";
  for (let i = 0; i < bytes.length; i += 8192) {
    text += String.fromCharCode.apply(null, bytes.subarray(i, i + 8192));
  }
  return text;
}

function textToBytes(text) {
  const bytes = new Uint8Array(text.length);
  for (let i = 0; i < text.length; i++) bytes[i] = text.charCodeAt(i) & 0xff;
  return bytes;
}

function isQuotaError(error) {
  return error && (error.name === "QuotaExceededError" ||
    error.name === "NS_ERROR_DOM_QUOTA_REACHED" || error.code === 22 || error.code === 1014);
}

class PageFolder {
  // `dataFile`: the bytes the game reads as TESLR.DAT, the page's own (never stored here).
  constructor(name, dataFile, storage) {
    this.name = name;
    this.dataFile = dataFile;
    this.storage = storage;
    this.files = new Map();
    this.detached = false;
  }

  // From now on the folder's files change here alone, never in the storage.
  detach() {
    this.detached = true;
  }

  prefix() {
    return kStorePrefix + this.name + "/";
  }

  load() {
    this.files = new Map();
    const prefix = this.prefix();
    if (this.storage) {
      try {
        for (let i = 0; i < this.storage.length; i++) {
          const key = this.storage.key(i);
          if (key && key.startsWith(prefix)) {
            this.files.set(key.slice(prefix.length), textToBytes(this.storage.getItem(key)));
          }
        }
      } catch (error) {
        // Storage that cannot be read: the folder starts empty, as on a first visit.
      }
    }
    this.files.set(kDataName, this.dataFile);
  }

  size(name) {
    const bytes = this.files.get(name);
    return bytes ? bytes.length : -1;
  }

  read(name, offset, into) {
    const bytes = this.files.get(name);
    if (!bytes) return -kNoSuchFile;
    const part = bytes.subarray(Math.min(offset, bytes.length), Math.min(offset + into.length, bytes.length));
    into.set(part);
    return part.length;
  }

  store(name, bytes) {
    if (name === kDataName) return kNotAllowed;
    if (this.detached) {
      this.files.set(name, bytes);
      return 0;
    }
    if (!this.storage) return kNotAllowed;
    try {
      this.storage.setItem(this.prefix() + name, bytesToText(bytes));
    } catch (error) {
      return isQuotaError(error) ? kStorageFull : kIoError;
    }
    this.files.set(name, bytes);
    return 0;
  }

  remove(name) {
    if (!this.files.has(name)) return kNoSuchFile;
    if (name === kDataName) return kNotAllowed;
    if (this.detached) {
      this.files.delete(name);
      return 0;
    }
    if (!this.storage) return kNotAllowed;
    try {
      this.storage.removeItem(this.prefix() + name);
    } catch (error) {
      return kIoError;
    }
    this.files.delete(name);
    return 0;
  }

  names() {
    return Array.from(this.files.keys());
  }
}

// The save of the page's earlier versions, which kept the game folder in
// IndexedDB: taken into the shipped quilts' folder once, unless a save is there
// already. Resolves with the bytes taken (or null); a storage that never
// answers is given up on after a while.
const kOldDatabase = "/tesselor";
const kOldStore = "FILE_DATA";
const kOldSave = "/tesselor/TESLR.PPT";
const kImportedKey = "tesselor:imported";
const kImportWaitMs = 1500;

function importOldSave(storage) {
  return new Promise((resolve) => {
    if (!storage || typeof indexedDB === "undefined") return resolve(null);
    try {
      if (storage.getItem(kImportedKey) !== null) return resolve(null);
    } catch (error) {
      return resolve(null);
    }
    const timer = setTimeout(() => resolve(null), kImportWaitMs);
    const done = (contents) => {
      clearTimeout(timer);
      let taken = null;
      try {
        const key = kStorePrefix + "shipped/TESLR.PPT";
        if (contents && storage.getItem(key) === null) {
          storage.setItem(key, bytesToText(contents));
          taken = contents;
        }
        storage.setItem(kImportedKey, "1");
      } catch (error) {
        // Not taken: tried again next time.
      }
      resolve(taken);
    };
    let request;
    try {
      request = indexedDB.open(kOldDatabase);
    } catch (error) {
      return done(null);
    }
    request.onupgradeneeded = () => request.transaction.abort(); // none there: make none
    request.onerror = () => done(null);
    request.onsuccess = () => {
      const db = request.result;
      try {
        const get = db.transaction(kOldStore, "readonly").objectStore(kOldStore).get(kOldSave);
        get.onsuccess = () => {
          db.close();
          const entry = get.result;
          done(entry && entry.contents ? new Uint8Array(entry.contents) : null);
        };
        get.onerror = () => {
          db.close();
          done(null);
        };
      } catch (error) {
        db.close();
        done(null);
      }
    };
  });
}
