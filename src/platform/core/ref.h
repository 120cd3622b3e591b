#pragma once
// Handles that know when their target is gone.
//
// Scene objects and components carry a life token. A Ref<T> watches the
// token: once the target has been removed (at the end of the frame in which
// removal was asked for) the Ref reads as empty instead of dangling. Refs are
// cheap to copy and never keep their target alive.
#include <memory>
#include <vector>

#include "platform/core/check.h"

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

// Collects the targets of the Refs copied on this thread while it lives,
// nested watches each seeing their own. The engine's check of template copies
// uses it to see every Ref a component holds, listed in its fields or not.
// Outside a watch a Ref copy costs one extra pointer test.
class RefCopyWatch {
 public:
  RefCopyWatch() : outer_(current_) { current_ = this; }
  ~RefCopyWatch() { current_ = outer_; }
  RefCopyWatch(const RefCopyWatch&) = delete;
  RefCopyWatch& operator=(const RefCopyWatch&) = delete;

  // One entry per Ref copied: the life token of its target, or null when the Ref was empty.
  const std::vector<const void*>& targets() const { return targets_; }

  static void Note(const std::weak_ptr<const char>& token) {
    if (current_) current_->targets_.push_back(token.lock().get());
  }

 private:
  static inline thread_local RefCopyWatch* current_ = nullptr;
  RefCopyWatch* outer_;
  std::vector<const void*> targets_;
};

// The identity RefCopyWatch reports for a target.
inline const void* LifeTokenOf(const Tracked& target) { return target.lifeToken().lock().get(); }

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(const Ref& other) : target_(other.target_), token_(other.token_) { RefCopyWatch::Note(token_); }
  Ref(Ref&&) noexcept = default;
  Ref& operator=(const Ref&) = default;
  Ref& operator=(Ref&&) noexcept = default;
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
  // Dereferencing needs a live target: test the Ref first (`if (ref)`) or use get().
  T* operator->() const {
    T* target = get();
    BABYCARE_ASSERT(target, "an empty Ref was dereferenced: test it first (if (ref) ...) or read ref.get()");
    return target;
  }
  T& operator*() const { return *operator->(); }
  void reset() { *this = Ref(); }

  // Two refs are equal when they point at the same live target (or both are empty).
  friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }

 private:
  T* target_ = nullptr;
  std::weak_ptr<const char> token_;
};

}  // namespace platform
