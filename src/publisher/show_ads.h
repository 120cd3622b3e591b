#pragma once
// ShowAds: the stored ad switch "PREF_HIDE_ADS", read once at creation
// (default 0). Nothing consults it: ads are requested whatever it holds.
#include <string_view>

#include "platform/core/component.h"

namespace publisher {

class ShowAds : public platform::ComponentOf<ShowAds> {
 public:
  static constexpr std::string_view kTypeName = "ShowAds";
  // The store key; the care core's keys name the same key (care::CarePrefs::PREF_HIDE_ADS).
  // Spelled out here because the publisher layer does not depend on the room.
  static constexpr std::string_view kPrefHideAds = "PREF_HIDE_ADS";

  // The value read at creation, or set since; not written back to the store.
  int Show() const { return show_; }
  void SetShow(int value) { show_ = value; }

  void OnCreate() override;
  void VisitFields(platform::FieldVisitor& v) override;

 private:
  int show_ = 0;
};

}  // namespace publisher
