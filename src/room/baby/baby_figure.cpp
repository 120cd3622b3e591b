#include "room/baby/baby_figure.h"

#include <array>
#include <cstddef>

#include "platform/core/check.h"
#include "room/baby/baby_clips.h"
#include "room/baby/skin_match.h"
#include "room/scene/scene_parts.h"

namespace room {

using platform::MeshKind;
using platform::SceneObject;

namespace {

constexpr glm::vec4 kWhite{1.0f};
constexpr glm::vec4 kRomper{0.62f, 0.80f, 0.98f, 1.0f};  // a soft baby blue

// What a part is made of, by role.
enum class Cover { Skin, Hair, Own };

// One part of the face or the head, in the head's units (a sphere of
// diameter 1 facing +z); a part with `mirror` is made twice, its x
// mirrored, "_Left" at -x and "_Right" at +x.
struct HeadPart {
  std::string_view suffix;
  bool mirror;
  glm::vec3 position;  // of the right one
  glm::vec3 scale;
  glm::vec3 euler;  // of the right one, degrees
  Cover cover;
  std::string_view texture;  // for Cover::Own; Skin parts wear "baby_skin"
  glm::vec4 color;           // for Cover::Own
  std::string_view morph;    // a blend shape that gives the part its form, or ""
  MeshKind mesh;             // a Sphere where the outline shows large, else the cheap Bead
};

// The face sits low on the head, with big eyes, as a baby's does; the brows,
// nose, cheeks and mouth are the head's own picture. The eyes stand a little
// out of the head; the lids are a shade larger, so a closed lid hides the
// eye whole.
// clang-format off
constexpr std::array<HeadPart, 8> kHeadParts{{
    // suffix              mirror position                 scale                   euler (right)            cover        texture               colour  morph              mesh
    {"_Hair",              false, {0.0f, 0.0f, 0.0f},      {1.0f, 1.0f, 1.0f},     {},                      Cover::Hair, "",                   kWhite, "Baby_Hair_Shape", MeshKind::Sphere},
    {"_Hair_Curl",         false, {0.02f, 0.5f, 0.12f},    {0.2f, 0.26f, 0.2f},    {-20.0f, 0.0f, -15.0f},  Cover::Hair, "",                   kWhite, "Baby_Hair_Curl",  MeshKind::Bead},
    // Locks along the hairline soften the fringe's edge: curls turned tip down.
    {"_Hair_Lock",         true,  {0.17f, 0.27f, 0.41f},   {0.17f, 0.2f, 0.12f},   {-25.0f, 20.0f, 200.0f}, Cover::Hair, "",                   kWhite, "Baby_Hair_Curl",  MeshKind::Bead},
    {"_Hair_Lock_Outer",   true,  {0.34f, 0.22f, 0.33f},   {0.17f, 0.2f, 0.12f},   {-20.0f, 45.0f, 205.0f}, Cover::Hair, "",                   kWhite, "Baby_Hair_Curl",  MeshKind::Bead},
    {"_Hair_Lock_Middle",  false, {0.0f, 0.3f, 0.44f},     {0.18f, 0.2f, 0.12f},   {-25.0f, 0.0f, 180.0f},  Cover::Hair, "",                   kWhite, "Baby_Hair_Curl",  MeshKind::Bead},
    {"_Eye",               true,  {0.18f, -0.02f, 0.42f},  {0.2f, 0.24f, 0.1f},    {0.0f, 12.0f, 0.0f},     Cover::Own,  "",                   kWhite, "",                MeshKind::Bead},
    {"_Eyelid",            true,  {0.18f, -0.02f, 0.425f}, {0.215f, 0.255f, 0.11f}, {0.0f, 12.0f, 0.0f},    Cover::Skin, "baby_eyelid_closed", kWhite, "",                MeshKind::Bead},
    {"_Ear",               true,  {0.49f, -0.02f, 0.0f},   {0.12f, 0.22f, 0.16f},  {},                      Cover::Skin, "",                   kWhite, "",                MeshKind::Bead},
}};
// clang-format on

// Parts on the torso, in its units (the capsule: 1 tall, 0.5 wide).
struct BodyPart {
  std::string_view suffix;
  glm::vec3 position;
  glm::vec3 scale;
  std::string_view texture;
  glm::vec4 color;
};
constexpr std::array<BodyPart, 2> kBodyParts{{
    // Covers the torso but for the neck and the shoulders' tops.
    {"_Romper", {0.0f, -0.03f, 0.0f}, {1.06f, 0.9f, 1.06f}, "baby_romper", kRomper},
    // Puffs out round the hips, below the romper's hem.
    {"_Diaper", {0.0f, -0.3f, 0.0f}, {0.6f, 0.38f, 0.6f}, "baby_diaper_cloth", kWhite},
}};

// A hand or a foot at the far end of a limb, in the limb capsule's units.
struct LimbEnd {
  std::string_view limb;  // "_Arm" or "_Leg"
  std::string_view end;   // "_Hand" or "_Foot"
  glm::vec3 position;
  glm::vec3 scale;
};
constexpr std::array<LimbEnd, 2> kLimbEnds{{
    {"_Arm", "_Hand", {0.0f, -0.42f, 0.0f}, {0.62f, 0.42f, 0.62f}},
    // A foot reaches a little along the leg's +z: forward when the leg hangs down.
    {"_Leg", "_Foot", {0.0f, -0.4f, 0.07f}, {0.55f, 0.4f, 0.66f}},
}};

std::string Named(std::string_view prefix, std::string_view suffix, std::string_view side = {}) {
  return std::string(prefix) + std::string(suffix) + std::string(side);
}

void Dress(platform::Renderer& r, const HeadPart& part, const BabyFigureLook& look) {
  switch (part.cover) {
    case Cover::Skin: r.material = {part.texture.empty() ? "baby_skin" : std::string(part.texture), look.skin}; break;
    case Cover::Hair: r.material = {look.hair, look.hairColor}; break;
    case Cover::Own: r.material = {std::string(part.texture), part.color}; break;
  }
  if (!part.morph.empty()) r.blendShapes = {std::string(part.morph)};
}

void BuildHeadParts(platform::Engine& engine, SceneObject& head, std::string_view prefix, const BabyFigureLook& look,
                    BabyFigure& figure) {
  for (const HeadPart& part : kHeadParts) {
    for (int side = part.mirror ? 0 : 1; side < 2; ++side) {
      const float flip = side == 0 ? -1.0f : 1.0f;
      const std::string_view sideName = !part.mirror ? "" : side == 0 ? "_Left" : "_Right";
      SceneObject& o =
          parts::Solid(engine, Named(prefix, part.suffix, sideName), &head,
                       {part.position.x * flip, part.position.y, part.position.z}, part.scale, part.mesh, kWhite);
      o.transform().SetLocalEulerAngles({part.euler.x, part.euler.y * flip, part.euler.z * flip});
      auto& r = *o.Get<platform::Renderer>();
      Dress(r, part, look);
      r.castShadow = false;  // small face parts would only speckle the head
      if (part.cover == Cover::Skin) figure.skinParts.emplace_back(&r);
      if (part.suffix == "_Hair") figure.hair = &o;
      if (part.cover == Cover::Hair && part.suffix != "_Hair") figure.hairPieces.emplace_back(&r);
      if (part.suffix == "_Eye") (side == 0 ? figure.eyeLeft : figure.eyeRight) = &o;
      if (part.suffix == "_Eye") r.material.mainTexture = look.eyes;
      if (part.suffix == "_Eyelid") {
        r.SetEnabled(false);
        figure.eyelids.emplace_back(&r);
      }
    }
  }
}

}  // namespace

BabyFigure BuildBabyFigure(platform::Engine& engine, SceneObject& baby, std::string_view prefix,
                           const BabyFigureLook& look) {
  BABYCARE_ASSERT(!prefix.empty(), "name the figure's parts: pass the baby's prefix, such as \"Baby\"");
  BabyFigure figure;
  figure.body = &parts::Solid(engine, Named(prefix, "_Body"), &baby, kBabyBodyRest, kBabyBodyScale, MeshKind::Capsule,
                              look.skin, "baby_skin");
  for (const BodyPart& part : kBodyParts) {
    SceneObject& o = parts::Solid(engine, Named(prefix, part.suffix), figure.body, part.position, part.scale,
                                  MeshKind::Sphere, part.color, std::string(part.texture));
    if (part.suffix == "_Romper") o.Get<platform::Renderer>()->mesh = MeshKind::Capsule;
  }
  figure.head = &parts::Solid(engine, Named(prefix, "_Head"), &baby, kBabyHeadRest, kBabyHeadScale, MeshKind::Sphere,
                              look.skin, "baby_face_content");
  figure.skinParts.emplace_back(figure.head->Get<platform::Renderer>());
  BuildHeadParts(engine, *figure.head, prefix, look, figure);
  for (SceneObject* limb : BuildBabyLimbs(engine, baby, prefix, look.skin)) {
    figure.skinParts.emplace_back(limb->Get<platform::Renderer>());
    for (const LimbEnd& end : kLimbEnds) {
      if (limb->name().find(end.limb) == std::string::npos) continue;
      const std::string side = limb->name().substr(limb->name().rfind('_'));
      SceneObject& o = parts::Solid(engine, Named(prefix, end.end, side), limb, end.position, end.scale, MeshKind::Bead,
                                    look.skin, "baby_skin");
      figure.skinParts.emplace_back(o.Get<platform::Renderer>());
    }
  }
  auto& match = baby.Add<SkinMatch>();
  match.body = figure.body->Get<platform::Renderer>();
  match.others = figure.skinParts;
  match.hair = figure.hair->Get<platform::Renderer>();
  match.hairPieces = figure.hairPieces;
  return figure;
}

}  // namespace room
