#include "publisher/show_ads.h"

#include "platform/engine.h"

namespace publisher {

void ShowAds::OnCreate() { show_ = engine().prefs().GetInt(kPrefHideAds); }

void ShowAds::Describe(platform::Fields& out) const { out.Add("Show", show_); }

}  // namespace publisher
