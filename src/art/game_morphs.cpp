#include "art/game_morphs.h"

namespace art {

namespace {

using platform::desktop::MorphCage;
using platform::desktop::MorphDef;

// "Coverlet_Pulled" is how far the blanket is pulled back: at 100 (its rest
// while the baby is awake) it lies folded at the foot; at 0 (pulled up over
// the sleeping baby by a touch) it covers the bed.
//
// The blanket box is 1.2 x 0.08 x 0.95 and hangs a little above the
// mattress: its local y -0.75 is the mattress top, x 0.55 the mattress's
// foot, z +-0.53 its long edges. Cage corners are in those box units.
constexpr float kMattressTop = -0.74f;

MorphDef Coverlet() {
  MorphDef def;
  def.mesh = platform::MeshKind::Box;
  // Folded: three layers stacked at the foot, as deep as the bed is wide.
  def.atFull = MorphCage::Box({0.22f, kMattressTop, -0.5f}, {0.52f, 1.3f, 0.5f});
  // Spread: a thin top over the whole bed whose lower corners reach out
  // and down past the mattress's edges, so the sides read as hanging cloth.
  // The head end stays straight where it meets the pillow.
  const float top = 2.6f, hem = -2.0f;  // the top clears a baby lying on the mattress
  const float head = -0.45f, foot = 0.55f, footHem = 0.64f;
  const float side = 0.53f, sideHem = 0.68f;
  MorphCage& spread = def.atZero;
  for (int i = 0; i < 8; ++i) {
    const bool atFoot = i & 1, upper = i & 2, far = i & 4;
    const float x = atFoot ? (upper ? foot : footHem) : head;
    const float z = (upper ? side : sideHem) * (far ? 1.0f : -1.0f);
    spread.corners[static_cast<std::size_t>(i)] = {x, upper ? top : hem, z};
  }
  return def;
}

// The baby's hair, on the head's unit sphere (+z the face): a shell a
// little larger than the head that covers the crown, the sides above the
// ears and the back down to the nape, and leaves the face free below a
// fringe. The same form at every weight.
MorphDef HairShape() {
  MorphDef def;
  def.mesh = platform::MeshKind::Sphere;
  for (int i = 0; i < 8; ++i) {
    const bool right = i & 1, upper = i & 2, front = i & 4;
    const float side = right ? 1.0f : -1.0f;
    glm::vec3& c = def.atZero.corners[static_cast<std::size_t>(i)];
    if (upper)
      c = {0.55f * side, 0.63f, front ? 0.52f : -0.57f};
    else if (front)
      c = {0.54f * side, 0.16f, 0.47f};  // the fringe's line
    else
      c = {0.53f * side, -0.46f, -0.56f};  // the nape
  }
  def.atFull = def.atZero;
  return def;
}

// A curl or a lock of hair: a round drop whose tip bends forward.
MorphDef HairCurl() {
  MorphDef def;
  def.mesh = platform::MeshKind::Sphere;
  for (int i = 0; i < 8; ++i) {
    const bool right = i & 1, upper = i & 2, front = i & 4;
    const float side = right ? 1.0f : -1.0f;
    glm::vec3& c = def.atZero.corners[static_cast<std::size_t>(i)];
    c = upper ? glm::vec3(0.2f * side, 0.5f, front ? 0.45f : 0.15f)
              : glm::vec3(0.5f * side, -0.5f, front ? 0.5f : -0.5f);
  }
  def.atFull = def.atZero;
  return def;
}

}  // namespace

std::vector<GameMorph> GameMorphs() {
  return {{"Coverlet_Pulled", Coverlet()}, {"Baby_Hair_Shape", HairShape()}, {"Baby_Hair_Curl", HairCurl()}};
}

platform::Status RegisterGameMorphs(platform::desktop::SceneRenderer& renderer) {
  for (const GameMorph& morph : GameMorphs())
    if (platform::Status s = renderer.AddMorph(morph.name, morph.def); !s) return s;
  return platform::Status::Ok();
}

}  // namespace art
