// The program's imports from the page (declared in browser.h). Each one hands
// over to the page's objects (page.js); the waits suspend the program with
// Asyncify and resume it from the page's event or timer.
mergeInto(LibraryManager.library, {
  tesselor_set_columns: function (columns) {
    TesselorPage.screen.setColumns(columns);
  },
  tesselor_draw_cells: function (cells, count) {
    TesselorPage.screen.draw(HEAPU32.subarray(cells >> 2, (cells >> 2) + count));
  },
  tesselor_take_key: function () {
    return TesselorPage.keys.take();
  },
  tesselor_wait_key: function () {
    return Asyncify.handleSleep(function (wakeUp) {
      TesselorPage.keys.whenKey(wakeUp);
    });
  },
  tesselor_sleep: function (milliseconds) {
    return Asyncify.handleSleep(function (wakeUp) {
      TesselorPage.life.sleep(milliseconds, wakeUp);
    });
  },
  tesselor_leaving: function () {
    return TesselorPage.life.leaving ? 1 : 0;
  },
  tesselor_play_tone: function (frequency, seconds) {
    TesselorPage.audio.play(frequency, seconds);
  },
  tesselor_stop_tones: function () {
    TesselorPage.audio.stop();
  },
  tesselor_hints_on: function () {
    return TesselorPage.aids && TesselorPage.aids.hints ? 1 : 0;
  },
  tesselor_show_records: function (text) {
    if (TesselorPage.aids) TesselorPage.aids.showRecords(UTF8ToString(text));
  },
  tesselor_persist_files: function () {
    return Asyncify.handleSleep(function (wakeUp) {
      TesselorPage.storage.persist(wakeUp);
    });
  },
});
