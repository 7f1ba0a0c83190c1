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
      TesselorPage.life.waitKey(wakeUp);
    });
  },
  tesselor_sleep: function (milliseconds) {
    return Asyncify.handleSleep(function (wakeUp) {
      TesselorPage.life.sleep(milliseconds, wakeUp);
    });
  },
  tesselor_time_of_day: function () {
    const now = new Date();
    const seconds = (now.getHours() * 60 + now.getMinutes()) * 60 + now.getSeconds();
    return seconds * 100 + Math.floor(now.getMilliseconds() / 10);
  },
  tesselor_leaving: function () {
    return TesselorPage.life.leaving ? 1 : 0;
  },
  tesselor_take_keep_request: function () {
    return TesselorPage.life.takeKeepRequest() ? 1 : 0;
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
  tesselor_file_size: function (name) {
    return TesselorPage.folder.size(UTF8ToString(name));
  },
  tesselor_file_read: function (name, offset, buffer, size) {
    return TesselorPage.folder.read(UTF8ToString(name), offset, HEAPU8.subarray(buffer, buffer + size));
  },
  tesselor_file_store: function (name, bytes, size) {
    return TesselorPage.folder.store(UTF8ToString(name), HEAPU8.slice(bytes, bytes + size));
  },
  tesselor_file_remove: function (name) {
    return TesselorPage.folder.remove(UTF8ToString(name));
  },
  tesselor_file_names: function (buffer, capacity) {
    const names = TesselorPage.folder.names();
    let length = 0;
    for (const name of names) length += name.length + 1;
    if (length > capacity) return length;
    let at = buffer;
    for (const name of names) {
      for (let i = 0; i < name.length; i++) HEAPU8[at++] = name.charCodeAt(i) & 0xff;
      HEAPU8[at++] = 0;
    }
    return length;
  },
});
