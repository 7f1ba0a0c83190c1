// The browser's side of the web host: the functions the page's JavaScript
// (library_tesselor.js) gives the program. The ones marked "suspends" are
// Asyncify waits: the program's stack is put aside until the page resumes it
// from an event or a timer, so nothing runs while the game waits.
#pragma once

#include <cstdint>

extern "C" {
// Screen: the model's width (40 or 80), then packed changed cells (see cell_changes.h).
void tesselor_set_columns(int columns);
void tesselor_draw_cells(const std::uint32_t* cells, int count);

// Keys, as codes: an ordinary key is its character code, an extended key 256 + scan code.
int tesselor_take_key();  // the oldest waiting key, or -1
// Suspends until a key is waiting, the page is leaving, or it asks for a keep.
void tesselor_wait_key();

// Timers. Suspends for the time given, or until the page is leaving or asks for a
// keep: 1 when it ended early for a keep, 0 otherwise.
int tesselor_sleep(double milliseconds);
// The local time of day, in hundredths of a second since midnight.
int tesselor_time_of_day();
// Whether the page is being closed (or the game taken over by another tab): the
// game must save and end.
int tesselor_leaving();
// Whether the page has asked, since the last call, for the game to keep what
// leaving would keep while it goes on (the page is hidden).
int tesselor_take_keep_request();

// Sound: a square wave appended after what is still scheduled (frequency 0: a rest).
void tesselor_play_tone(int frequency, double seconds);
void tesselor_stop_tones();

// Aids: whether the page's Hints toggle is on (asked at every H), and the records
// as text for the page's panel beside the screen.
int tesselor_hints_on();
void tesselor_show_records(const char* text);

// The game folder the page chose, kept in the browser's storage. Names are
// NUL-terminated. A store is complete when it returns: 0, or one of the page's
// refusals below, and the file as it was.
enum PageRefusal {
  kPageNoSuchFile = 1,
  kPageStorageFull = 2,
  kPageNotAllowed = 3,
  kPageFailed = 4
};
double tesselor_file_size(const char* name);  // -1: no such file
// Bytes read, or minus a refusal.
int tesselor_file_read(const char* name, double offset, char* buffer, int size);
int tesselor_file_store(const char* name, const char* bytes, int size);
int tesselor_file_remove(const char* name);
// The folder's names, each ended by a NUL, into the buffer; the length they need.
int tesselor_file_names(char* buffer, int capacity);
}
