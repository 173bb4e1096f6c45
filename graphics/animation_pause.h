// Switches a display's animation off for the length of a scope and gives it
// back its own flag on every way out, so an effect's marks stay drawn while
// it waits and the animation never stays off after a failure.
#pragma once

namespace orvel {

template <class Display>
class AnimationPause {
 public:
  explicit AnimationPause(Display* display) : display_(display) {
    if (display_) {
      saved_ = display_->GetAnimation();
      display_->SetAnimation(0);
    }
  }
  ~AnimationPause() {
    if (display_) display_->SetAnimation(saved_);
  }
  AnimationPause(const AnimationPause&) = delete;
  AnimationPause& operator=(const AnimationPause&) = delete;

 private:
  Display* display_;
  int saved_ = 0;
};

}  // namespace orvel
