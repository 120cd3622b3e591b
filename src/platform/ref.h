#pragma once
// Handles that know when their target is gone.
//
// Scene objects and components carry a life token. A Ref<T> watches the
// token: once the target has been removed (at the end of the frame in which
// removal was asked for) the Ref reads as empty instead of dangling. Refs are
// cheap to copy and never keep their target alive.
#include <memory>

namespace platform {

// Base of everything a Ref can point at. Copying gives the copy its own
// token: a copy is a different object.
class Tracked {
 public:
  Tracked() = default;
  Tracked(const Tracked&) : token_(std::make_shared<char>(0)) {}
  Tracked& operator=(const Tracked&) { return *this; }
  virtual ~Tracked() = default;

  std::weak_ptr<const char> lifeToken() const { return token_; }

 private:
  std::shared_ptr<const char> token_ = std::make_shared<char>(0);
};

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  // Watches `target` (may be null).
  Ref(T* target) : target_(target) {
    if (target) token_ = target->lifeToken();
  }
  // Converts between related types (a Ref<Derived> to a Ref<Base>).
  template <class U>
  Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.get())) {}

  // The target, or null when it was never set or has been removed.
  T* get() const { return token_.expired() ? nullptr : target_; }
  explicit operator bool() const { return get() != nullptr; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  void reset() { *this = Ref(); }

  // Two refs are equal when they point at the same live target (or both are empty).
  friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }

 private:
  T* target_ = nullptr;
  std::weak_ptr<const char> token_;
};

}  // namespace platform
