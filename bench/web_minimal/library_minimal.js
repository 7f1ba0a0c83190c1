// The minimal page's imports: a frame, and a wait that never ends.
mergeInto(LibraryManager.library, {
  minimal_draw: function () {
    const c = document.getElementById("screen").getContext("2d", { alpha: false });
    c.fillStyle = "#0000aa";
    c.fillRect(0, 0, 640, 400);
    window.firstFrameAt = performance.now();
  },
  minimal_wait: function () {
    return Asyncify.handleSleep(function () {});
  },
});
