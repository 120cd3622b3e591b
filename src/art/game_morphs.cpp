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
  // Spread: a cover from the sleeping baby's chest to the bed's foot whose
  // lower corners reach out and down past the mattress's edges, so the
  // sides read as hanging cloth. Its top clears the baby lying on its back
  // (body, arms and legs under it); the head end stays straight across the
  // chest, leaving the head and shoulders free on the pillow.
  const float top = 4.6f, hem = -2.0f;
  const float head = -0.2f, foot = 0.55f, footHem = 0.64f;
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

// A cage mirrored left and right that keeps its form at every weight:
// `half(upper, front)` places the right-hand corner of each edge (x >= 0).
MorphDef MirroredShape(platform::MeshKind mesh, auto half) {
  MorphDef def;
  def.mesh = mesh;
  for (int i = 0; i < 8; ++i) {
    const glm::vec3 c = half(static_cast<bool>(i & 2), static_cast<bool>(i & 4));
    def.atZero.corners[static_cast<std::size_t>(i)] = {i & 1 ? c.x : -c.x, c.y, c.z};
  }
  def.atFull = def.atZero;
  return def;
}

// The baby's hair, on the head's unit sphere (+z the face): a shell a
// little larger than the head that covers the crown, the sides above the
// ears and the back down to the nape, and leaves the face free below a
// fringe.
MorphDef HairShape() {
  return MirroredShape(platform::MeshKind::Sphere, [](bool upper, bool front) {
    if (upper) return glm::vec3(0.55f, 0.63f, front ? 0.52f : -0.57f);
    return front ? glm::vec3(0.54f, 0.16f, 0.47f)     // the fringe's line
                 : glm::vec3(0.53f, -0.46f, -0.56f);  // the nape
  });
}

// A curl or a lock of hair: a round drop whose tip bends forward.
MorphDef HairCurl() {
  return MirroredShape(platform::MeshKind::Bead, [](bool upper, bool front) {
    return upper ? glm::vec3(0.2f, 0.5f, front ? 0.45f : 0.15f) : glm::vec3(0.5f, -0.5f, front ? 0.5f : -0.5f);
  });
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
