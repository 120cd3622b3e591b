#include "room/skin_match.h"

namespace room {

void SkinMatch::OnFrame() {
  const platform::Renderer* lead = body.get();
  if (!lead) return;
  for (const auto& part : others)
    if (platform::Renderer* r = part.get()) r->material.color = lead->material.color;
}

void SkinMatch::Describe(platform::Fields& out) const {
  out.Add("body", body);
  out.Add("others", others);
}

void SkinMatch::RemapReferences(const platform::CopyMap& map) {
  body = map.Remap(body);
  for (auto& part : others) part = map.Remap(part);
}

}  // namespace room
