// FolderLock: one game at a time in a game folder. Two games saving into one
// folder would each keep their own saves whole, but the later quit would put its
// quilt over the other's newer one; so a game holds an flock on its folder for
// as long as it runs, and a second game started there is refused.
// The kernel lets the lock go when the process ends, however it ends, so a game
// that was killed never leaves its folder locked.
#pragma once

namespace tesselor {

class FolderLock {
 public:
  enum class Outcome {
    kHeld,        // this game holds the folder
    kTaken,       // another game holds it
    kUnlockable,  // no lock can be had (a file system without flock): play on
  };

  // Tries the lock in the current directory, without waiting.
  FolderLock();
  ~FolderLock();
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;

  Outcome outcome() const { return outcome_; }

 private:
  int fd_ = -1;
  Outcome outcome_ = Outcome::kUnlockable;
};

}  // namespace tesselor
