/*
 * Copies the lead renderer's material colour to the other parts each frame, so they follow without
 * being told.
 */
#include "room/skin_match.h"

namespace room {

void SkinMatch::OnFrame() {
  const platform::Renderer* lead = body.get();
  if (!lead) return;
  for (const auto& part : others)
    if (platform::Renderer* r = part.get()) r->material.color = lead->material.color;
}

void SkinMatch::VisitFields(platform::FieldVisitor& v) {
  v.Field("body", body);
  v.Field("others", others);
}

}  // namespace room
