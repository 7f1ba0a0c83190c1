// Descriptors 0-2 as the program expects them. A program started with one of
// them closed would hand that number to the next file it opens (the signal pipe,
// say), and every later use of "standard input" or "standard error" would then
// reach that file instead.
#pragma once

namespace tesselor::host {

// Opens /dev/null on each of descriptors 0-2 that is closed. Call it first of all,
// before anything opens a file.
void openMissingStandardDescriptors();

}  // namespace tesselor::host
