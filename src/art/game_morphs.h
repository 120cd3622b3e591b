#pragma once
// The game's blend shapes as morphs of the renderer's primitives: the scene
// data names them on its Renderers, these give them a form to draw.
//
//   "Coverlet_Pulled" (the blanket's Box, local +x towards the foot of the
//   bed): at weight 0 the blanket lies folded back at the foot, a narrow
//   thick strip on the mattress; at 100 it is spread over the bed, thin,
//   with its sides and foot hanging a little over the mattress's edges.
//   "Baby_Hair_Shape" (a Sphere, the baby's head units, +z the face): the
//   hair, a shell over the crown, the sides and the back that leaves the
//   face free below a fringe; "Baby_Hair_Curl" (a Bead): a drop whose tip
//   bends forward. Both keep their form at every weight.
#include <string_view>
#include <vector>

#include "platform/core/status.h"
#include "platform/desktop/morph_shapes.h"
#include "platform/desktop/scene_renderer.h"

namespace art {

struct GameMorph {
  std::string_view name;  // the blend shape, as the scene data names it
  platform::desktop::MorphDef def;
};

// Every morph above.
std::vector<GameMorph> GameMorphs();

// Hands every morph above to `renderer` (its context current); the first
// error stops and is returned.
platform::Status RegisterGameMorphs(platform::desktop::SceneRenderer& renderer);

}  // namespace art
