#pragma once
// The baby's figure: the drawn parts of a baby and where they rest, shared
// by the room's own baby and the visiting babies.
//
// A figure is built under a baby object whose origin sits on the floor
// (+y up, +z the way it faces), in metres. Every part is named
// `prefix` + suffix ("Baby" gives "Baby_Body", "Baby_Head", "Baby_Hair",
// "Baby_Eye_Left"...), so a figure answers to the same names the shop and
// the visit look for. The parts:
//
//   _Body      the torso, a capsule in the skin colour (the shop tints it)
//   _Romper    a romper over the torso; _Diaper a puffy diaper at the hips
//   _Head      a round head whose picture is the face ("baby_face_content":
//              brows, nose, blushing cheeks, mouth); under it, in its units
//              (a sphere of diameter 1):
//   _Hair      the hair: the shop's hair picture on a shell that covers the
//              crown and the back of the head and leaves the face free
//              (morph "Baby_Hair_Shape"), with a curl on top (_Hair_Curl)
//              and locks along the fringe (_Hair_Lock_...), morph
//              "Baby_Hair_Curl", that wear the same picture
//   _Eye_Left/_Right      the shop's eye pictures on round eyes
//   _Eyelid_Left/_Right   skin-coloured lids, drawn only while the eyes are
//                         closed (a blink, sleep, a giggle)
//   _Ear_Left/_Right
//   _Arm_Left/_Right, _Leg_Left/_Right   limbs at the seated rest pose
//                         (arms at the sides, legs stretched forward), each
//                         with a _Hand_ or _Foot_ at its end
//
// No part has a collider: touches pass through the figure to the baby's
// own touch shapes.
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "platform/core/engine.h"
#include "platform/core/ref.h"
#include "platform/media/rendering.h"

namespace room {

// Rest placements of the torso and the head, baby units (the clips move
// them from here).
inline constexpr glm::vec3 kBabyBodyRest{0.0f, 0.33f, 0.0f};
inline constexpr glm::vec3 kBabyBodyScale{0.6f, 0.62f, 0.56f};  // the capsule is 1 tall, 0.5 wide
inline constexpr glm::vec3 kBabyHeadRest{0.0f, 0.86f, 0.0f};
inline constexpr glm::vec3 kBabyHeadScale{0.44f, 0.42f, 0.42f};

struct BabyFigureLook {
  glm::vec4 skin{1.0f};  // colour of every skin part
  std::string hair;      // picture of the hair ("" leaves it plain)
  glm::vec4 hairColor{1.0f};
  std::string eyes;  // picture of the eyes
};

// The parts a figure hands to whoever dresses or animates it.
struct BabyFigure {
  platform::SceneObject* body = nullptr;
  platform::SceneObject* head = nullptr;
  platform::SceneObject* hair = nullptr;
  platform::SceneObject* eyeLeft = nullptr;
  platform::SceneObject* eyeRight = nullptr;
  std::vector<platform::Ref<platform::Renderer>> eyelids;  // left, right; disabled (eyes open)
  // Every skin part but the body, whose colour follows the body's.
  std::vector<platform::Ref<platform::Renderer>> skinParts;
  // Hair pieces that wear the hair's picture and colour.
  std::vector<platform::Ref<platform::Renderer>> hairPieces;
};

// Builds the figure under `baby` (see the file comment) and adds a
// SkinMatch to `baby` that keeps the skin parts and hair pieces in step
// with the body and the hair. `prefix` must not be empty.
BabyFigure BuildBabyFigure(platform::Engine& engine, platform::SceneObject& baby, std::string_view prefix,
                           const BabyFigureLook& look);

}  // namespace room
