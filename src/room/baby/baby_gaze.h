#pragma once
// BabyGaze: how the room baby holds its head and body for the eye, drawn
// over its clips. Beside MainBaby on "Baby_Main". It runs in the animation
// stage right after the clips have posed the figure (BabyGazeStage) and
// changes only the local placements of the figure's parts: MainBaby's
// flags, its transform and its clips stay as they are.
//
//   Preview   while the shop's preview camera shows, every part stands at
//             its rest pose (seated upright, facing the baby's forward),
//             whatever the baby was doing: lying in bed, crawling, drinking.
//             The preview camera is framed again on that pose. When the
//             preview ends, each part the clips have not posed since goes
//             back to the placement it had, so a baby asleep lies down again.
//   Look      while the baby sits idle or stands (neither asleep nor on its
//             way to bed, neither drinking, being changed nor crawling), its
//             head turns about the vertical toward the room camera, by at
//             most maxTurn degrees; for faceSeconds after its body was
//             touched (it stands up) by up to touchTurn, facing the player.
//             The turn eases in and out at `ease` per second, in game time,
//             so the same clock gives the same turns.
//   Bounce    after a drink or a diaper change ends, and when the standing
//             baby's body is touched, the figure hops bounceHeight metres,
//             `hops` times in bounceSeconds. A touch while standing is a
//             giggle too: the face laughs (BabyFace's giggle), the baby
//             faces the player and one of its laughs plays, taken in turn
//             (no random draw: the room's random sequence stays as it is).
// A part the clips have not posed since the last frame keeps its placement
// under the look and the bounce, which are laid over it afresh each frame.
#include <string_view>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "platform/core/component.h"
#include "platform/core/engine.h"
#include "platform/core/ref.h"
#include "platform/core/scene_object.h"

namespace room {

class BabyFace;
class MainBaby;

class BabyGaze : public platform::ComponentOf<BabyGaze> {
 public:
  static constexpr std::string_view kTypeName = "BabyGaze";

  // ---- Scene data ----
  platform::Ref<MainBaby> baby;                             // whose flags say when it may look
  std::vector<platform::Ref<platform::SceneObject>> parts;  // the parts the clips pose; rest taken at creation
  platform::Ref<platform::SceneObject> head;                // the part that turns (one of `parts`)
  platform::Ref<platform::SceneObject> camera;              // the room camera it looks toward
  platform::Ref<platform::SceneObject> preview;             // the shop's preview camera
  platform::Ref<BabyFace> face;                             // laughs at a giggle, if any

  // ---- Tuning ----
  float maxTurn = 40.0f;       // degrees either way while idle, 0..90
  float touchTurn = 75.0f;     // degrees either way after a touch, 0..120
  float faceSeconds = 2.0f;    // game seconds it faces the player after a touch, >= 0
  float ease = 4.0f;           // share of the way to the aim covered per second, > 0
  float bounceHeight = 0.05f;  // metres of a hop, >= 0
  float bounceSeconds = 0.8f;  // game seconds of a bounce, > 0
  int hops = 2;                // hops in a bounce, >= 1

  // ---- Working state ----
  float turn = 0.0f;         // degrees the head is turned now (> 0 toward the baby's +x)
  float faceTimer = 0.0f;    // seconds of facing left
  bool previewing = false;   // the rest pose is held for the preview
  float bounceTimer = 0.0f;  // seconds of bounce left
  int laughIndex = 0;        // the laugh a giggle plays next
  int giggles = 0;           // giggles so far

  // The step after the clips: called by BabyGazeStage each animation stage.
  void AfterClips();

  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;
  void VisitFields(platform::FieldVisitor& v) override;

 private:
  struct Placement {
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 scale{1.0f};
    bool operator==(const Placement&) const = default;
  };
  static Placement Of(const platform::SceneObject& part);
  static void Put(platform::SceneObject& part, const Placement& p);

  void HoldRest(bool show);
  float Aim() const;  // degrees the head should turn now
  void Follow();      // the baby's care ending and touches while standing start a bounce
  bool BodyTouched() const;
  void Giggle();
  float Hop() const;  // metres the figure is lifted now
  void Overlay(float dt);

  std::vector<Placement> rest_;     // per part, as built
  std::vector<Placement> kept_;     // per part, the clips' placement before the preview
  std::vector<Placement> written_;  // per part, what the preview last put there
  std::vector<Placement> base_;     // per part, the placement under the look and the bounce
  std::vector<Placement> laid_;     // per part, what the overlay last put there
  std::vector<bool> overlaid_;      // per part, whether laid_ holds
  bool wasWalking_ = false;
  bool wasMilking_ = false;
  bool wasChanging_ = false;
};

// Runs every live BabyGaze after the clips, in the animation stage. Made
// by the first BabyGaze that becomes live, after the engine's Clips system.
class BabyGazeStage : public platform::EngineSystem {
 public:
  explicit BabyGazeStage(platform::Engine&) {}
  void AnimationStage(platform::Engine& engine) override;
  void Register(BabyGaze& gaze);
  void Unregister(BabyGaze& gaze);

 private:
  std::vector<platform::Ref<BabyGaze>> gazes_;
};

}  // namespace room
