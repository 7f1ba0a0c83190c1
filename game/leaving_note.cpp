// The save's outcome in one line for the shell.
#include "game/leaving_note.h"

namespace tesselor {

std::string leavingNote(const SaveOutcome& save, std::string_view folder) {
  std::string note = "Quilt " + std::to_string(save.quiltNumber);
  note += save.failure.empty() ? " saved" : " NOT saved";
  if (!folder.empty()) note += " in " + std::string(folder);
  if (!save.failure.empty()) note += ": " + save.failure;
  return note + ".";
}

}  // namespace tesselor
