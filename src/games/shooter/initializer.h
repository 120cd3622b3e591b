#pragma once
// Initializer: the start set-up of the shooter's components. The ship, the
// mode controller and every flying object except the coin implement it and
// call their own Initialize() from their scene-start step.

namespace shooter {

class Initializer {
 public:
  virtual void Initialize() = 0;

 protected:
  ~Initializer() = default;
};

}  // namespace shooter
