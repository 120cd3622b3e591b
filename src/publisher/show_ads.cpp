/*
 * Loads the stored switch into a field once and shows it to field visitors read-only.
 */
#include "publisher/show_ads.h"

#include "platform/core/engine.h"

namespace publisher {

void ShowAds::OnCreate() { show_ = engine().prefs().GetInt(kPrefHideAds); }

void ShowAds::VisitFields(platform::FieldVisitor& v) { v.ReadOnly("Show", show_); }

}  // namespace publisher
