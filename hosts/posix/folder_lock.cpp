// Taking the game folder's lock.
#include "hosts/posix/folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

namespace tesselor {
namespace {

// The folder itself is what is locked: no lock file to make, to find a link or
// a FIFO under, or to leave beside the player's files, and a folder the player
// cannot write locks as well as any.
int openFolder() {
  return open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
}

}  // namespace

FolderLock::FolderLock() : fd_(openFolder()) {
  if (fd_ < 0) return;
  int result = 0;
  do {
    result = flock(fd_, LOCK_EX | LOCK_NB);
  } while (result != 0 && errno == EINTR);
  if (result == 0) {
    outcome_ = Outcome::kHeld;
    return;
  }
  if (errno == EWOULDBLOCK) outcome_ = Outcome::kTaken;
  close(fd_);
  fd_ = -1;
}

FolderLock::~FolderLock() {
  if (fd_ >= 0) close(fd_);
}

}  // namespace tesselor
