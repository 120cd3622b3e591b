#pragma once
// One list of fields per shooter component, walked by a visitor: inspection
// (`get`, `dump`) reads it, template copies remap the references in it.
// Each component writes `void VisitFields(FieldVisitor&)` once; Listed<T>
// turns it into the engine's Describe and RemapReferences.
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/component.h"
#include "platform/fields.h"
#include "platform/ref.h"

namespace shooter {

class FieldVisitor {
 public:
  explicit FieldVisitor(platform::Fields& out) : out_(&out) {}
  explicit FieldVisitor(const platform::CopyMap& map) : map_(&map) {}

  // A value: shown by inspection.
  template <class T>
  void Field(std::string_view name, T& value) {
    if (out_) out_->Add(name, value);
  }
  // A reference: shown as its object's name, pointed at the copy after a copy.
  template <class T>
  void Field(std::string_view name, platform::Ref<T>& ref) {
    if (out_) out_->Add(name, ref);
    if (map_) ref = map_->Remap(ref);
  }
  template <class T>
  void Field(std::string_view name, std::vector<platform::Ref<T>>& refs) {
    if (out_) out_->Add(name, refs);
    if (map_)
      for (auto& ref : refs) ref = map_->Remap(ref);
  }
  // Computed or internal state: shown only.
  template <class F>
  void ReadOnly(std::string_view name, const F& value) {
    if (!out_) return;
    if constexpr (std::is_invocable_v<const F&>) {
      out_->Add(name, value());
    } else {
      out_->Add(name, value);
    }
  }

 private:
  platform::Fields* out_ = nullptr;
  const platform::CopyMap* map_ = nullptr;
};

template <class Derived, class Base = platform::Component>
class Listed : public platform::ComponentOf<Derived, Base> {
 public:
  void Describe(platform::Fields& out) const override {
    FieldVisitor v(out);
    const_cast<Derived&>(static_cast<const Derived&>(*this)).VisitFields(v);
  }
  void RemapReferences(const platform::CopyMap& map) override {
    FieldVisitor v(map);
    static_cast<Derived&>(*this).VisitFields(v);
  }
};

}  // namespace shooter
