// The page's service worker, and what the page says when a new build has
// arrived. The worker keeps one build whole (sw.js); a new one waits until the
// player chooses to reload, so a page never runs on files of two builds.
"use strict";

function showUpdate(worker) {
  const notice = document.getElementById("updated");
  notice.hidden = false;
  document.getElementById("reload").onclick = () => worker.postMessage("activate");
}

// `started`: settles when the first frame is drawn (or the page has waited
// long enough for it), since the worker's first install fetches every file.
function watchForUpdates(started) {
  if (!("serviceWorker" in navigator) || location.protocol === "file:") return;
  const workers = navigator.serviceWorker;
  // A new build has taken over from the one this page came from: the page
  // reloads into it (the game saves as it goes). A first visit's worker taking
  // the page it was installed from is the same build, and changes nothing.
  let controlled = !!workers.controller;
  let reloading = false;
  workers.addEventListener("controllerchange", () => {
    const wasControlled = controlled;
    controlled = true;
    if (!wasControlled || reloading) return;
    reloading = true;
    location.reload();
  });
  // Once the page has loaded and the game shows: a first visit's worker fetches
  // the whole build, and need not do it while the page itself loads.
  const register = () => started.then(() => workers.register("sw.js")).then((registration) => {
    const waiting = () => {
      if (registration.waiting && workers.controller) showUpdate(registration.waiting);
    };
    waiting();
    registration.addEventListener("updatefound", () => {
      const worker = registration.installing;
      if (worker) worker.addEventListener("statechange", waiting);
    });
  }).catch(() => {
    // No worker: the page plays on from the network.
  });
  if (document.readyState === "complete") register();
  else window.addEventListener("load", register);
}

// A file the page asked for is not of its build (the worker refuses another
// build's): a new build is on the server, and the worker fetches it.
function lookForNewBuild() {
  if (!("serviceWorker" in navigator)) return;
  navigator.serviceWorker.getRegistration().then((registration) => registration && registration.update())
    .catch(() => {});
}
