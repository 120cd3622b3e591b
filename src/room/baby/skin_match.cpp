/*
 * Copies the looks of two lead renderers onto their followers once a frame, colour alone for skin
 * and the whole material for hair.
 */
#include "room/baby/skin_match.h"

namespace room {

void SkinMatch::OnFrame() {
  if (const platform::Renderer* lead = body.get())
    for (const auto& part : others)
      if (platform::Renderer* r = part.get()) r->material.color = lead->material.color;
  // Hair materials are compared first and assigned only where they differ.
  if (const platform::Renderer* lead = hair.get())
    for (const auto& piece : hairPieces)
      if (platform::Renderer* r = piece.get(); r && r->material != lead->material) r->material = lead->material;
}

void SkinMatch::VisitFields(platform::FieldVisitor& v) {
  v.Field("body", body);
  v.Field("others", others);
  v.Field("hair", hair);
  v.Field("hairPieces", hairPieces);
}

}  // namespace room
