// Presenter: whoever shows the screen model to the player. The console calls it
// just before it waits (for a key, a pause or a tone), so every frame the game
// draws reaches the terminal before time passes, and only then.
#pragma once

namespace tesselor {

class Presenter {
 public:
  virtual ~Presenter() = default;
  virtual void present() = 0;
};

class NullPresenter : public Presenter {
 public:
  void present() override {}
};

}  // namespace tesselor
