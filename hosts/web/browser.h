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
int tesselor_take_key();   // the oldest waiting key, or -1
void tesselor_wait_key();  // suspends until a key is waiting or the page is leaving

// Timers. Suspends for the time given, or until the page is leaving.
void tesselor_sleep(double milliseconds);
// Whether the page is being hidden or closed: the game must save and end.
int tesselor_leaving();

// Sound: a square wave appended after what is still scheduled (frequency 0: a rest).
void tesselor_play_tone(int frequency, double seconds);
void tesselor_stop_tones();

// Aids: whether the page's Hints toggle is on (asked at every H), and the records
// as text for the page's panel beside the screen.
int tesselor_hints_on();
void tesselor_show_records(const char* text);

// Storage: suspends until the browser's storage has taken every file change; 0 or an errno.
int tesselor_persist_files();
}
