#pragma once
// BabyMovement: a visiting baby ("Baby_Host" or "Baby_Guest") in the room
// during a visit, on the baby's root object beside its clip player, agent
// and audio source.
//
// Each device steers its own visiting baby (the host baby on the host) and
// its copy of the peer's baby follows the peer's messages (Invite relays
// them): Move(destination) sets the agent's destination, SetWalking(walk)
// switches the walking state. Idle clips are drawn at random on each device.
//
//   clips      agent moving in x: "Movement" (outside the walking state);
//              else, with no clip playing, an idle clip: "Idle_2" or "Idle_3"
//              7 times in 8, "Idle_0" or "Idle_1" otherwise
//   walking    speed walkUpSpeed, "Walking_Phase_0" on entering, then
//              "Walking_Phase_2" while moving and "Walking_Phase_1" standing;
//              leaving: speed walkDownSpeed, "Walking_Phase_3"; the shadow
//              takes the standing or the seated place and size
//   touch      a press ("Fire1") casts the main camera's ray. Each baby acts
//              only on a hit on itself (one touch, one sound): the marker
//              at the touched point, one of babyClickAudio unless its voice
//              still plays, and, for the device's own baby, a walk. A hit on
//              the floor (not "NonWalkable", not a baby) shows the marker
//              once, by the own baby; the session steers it there. A hit on
//              a disconnect button is the button's.
//   own walk   ends after walkTime seconds of standing still in total; the
//              start and the end are sent to the peer ("SetWalking")
//   back key   opens the disconnect forms
#include <string_view>
#include <vector>

#include <glm/vec3.hpp>

#include "care/main.h"
#include "care/visit_link.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/scene_object.h"
#include "platform/media/audio.h"
#include "platform/media/clips.h"
#include "platform/physics/navigation.h"

namespace visit {

class Invite;

// The tag of a visiting baby's touch shape.
inline constexpr std::string_view kTagNetworkBaby = "NetworkBaby";

class BabyMovement : public platform::ComponentOf<BabyMovement> {
 public:
  static constexpr std::string_view kTypeName = "BabyMovement";

  // ---- Own, taken at scene start ----
  platform::Ref<platform::ClipPlayer> myAnimation;
  platform::Ref<platform::NavAgent> agent;
  platform::Ref<care::Main> main;  // on "Main"

  // ---- Scene data ----
  platform::Ref<platform::SceneObject> shadow;      // the baby's shadow, placed by SwitchShadow
  glm::vec3 shadowUpWalkPos{0.0f, 0.001f, -0.08f};  // shadow's local place and size in the walking state
  glm::vec3 shadowDownWalkPos{0.0f, 0.001f, 0.0f};  // and outside it
  glm::vec3 shadowUpWalkScale{0.12f, 0.17f, 0.01f};
  glm::vec3 shadowDownWalkScale{0.12f, 0.25f, 0.01f};

  bool isWalking = false;      // in the walking state
  float walkTimer = 0.0f;      // seconds standing still in the walking state
  float walkDownSpeed = 0.5f;  // agent speed outside the walking state, m/s, > 0
  float walkUpSpeed = 0.2f;    // agent speed in the walking state, m/s, > 0
  // Standing-still seconds after which the device's own baby ends its walk (> 0).
  float walkTime = 2.5f;

  platform::Ref<care::TouchMarker> clickEffect;     // the touch-point marker; may be empty
  platform::Ref<platform::SceneObject> babyObj;     // the touch shape, tagged "NetworkBaby"
  std::vector<platform::AudioClip> babyClickAudio;  // one is drawn per touch on this baby
  platform::Ref<platform::AudioSource> myAudio;     // own, taken at scene start
  platform::Ref<Invite> invite;                     // on "Main": tells the own baby and relays its walk

  // ---- Operations ----
  void TouchScreenClick();
  void Movement();
  void Walking();
  // Enters (true) or leaves the walking state; entering twice keeps the
  // first, leaving always resets the timer, speed, clip and shadow.
  void SetWalking(bool walk);
  void SwitchShadow(glm::vec3 newPos, glm::vec3 newScale);
  // Starts the clip unless it is already playing.
  void PlayAnimation(std::string_view animationName);
  // Starts the clip from its beginning.
  void PlayNetworkAnimation(std::string_view animationName);
  // Sends the baby to `destination` (world metres) on its agent.
  void Move(glm::vec3 destination);
  // True for this device's own visiting baby.
  bool IsOwn() const;

  void VisitFields(platform::FieldVisitor& v) override;
  void OnSceneStart() override;
  void OnFrame() override;

 private:
  // Takes the own components and "Main"'s when not yet taken (a peer's
  // message may come before the baby's first frame).
  void TakePartners();
  glm::vec3 Velocity() const;
  bool IsMine(const platform::SceneObject* hit) const;
  void SendWalking(bool walk);
};

}  // namespace visit
