// Presenter: whoever shows the screen model to the player. The console calls it
// just before it waits (for a key, a pause or a tone), so every frame the game
// draws reaches the terminal before time passes, and only then.
#pragma once

namespace tesselor {

class Presenter {
 public:
  virtual ~Presenter() = default;
  virtual void present() = 0;
  // A host may let a pause run on while the game draws its next frame, so that
  // only the frame's write is left once it ends. Anything else the player would
  // notice (a tone) first lets the pause end here.
  virtual void finishPause() {}
};

class NullPresenter : public Presenter {
 public:
  void present() override {}
};

}  // namespace tesselor
