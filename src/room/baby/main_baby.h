#pragma once
// MainBaby: the player's baby in the room, on "Baby_Main".
//
// The baby crawls to touched floor points while seated, plays idle clips,
// stands up and walks when its body ("GlobalMove") is touched, goes to bed
// and sleeps under a blanket the player can pull, drinks a bottle and has
// its diaper changed in close-up views. It switches the need bars' filling
// on and off, swings the room camera when it goes to bed, starts the touch
// effects, and saves the room. Its flags are the room's shared state:
//
//   Seated    canMove                 touch floor: crawl; touch body: Standing;
//                                     sleep command: To bed; StartMilking: Drinking;
//                                     StartChangeDiaper: Changing
//   Standing  isWalking, canMove      2.5 s standing still in total: Seated
//   To bed    goSleep, !canMove       arrival at the bed point: on the mattress, Asleep;
//                                     sleep command: Waking
//   Asleep    goSleep, isSleeping     sleep command: Waking
//   Waking    !canMove                "Sleep_Phase_2" over, then at x and z of
//                                     "Wakeup_Target": Seated (camera swings back)
//   Drinking  isMilking               "Milking" over: Seated, room camera back
//   Changing  isChangingDiapers       the diaper placed: "Change_Diapers_Phase_2"
//                                     plays, room camera back; clears when it ends
//
// The sleep command itself belongs to the room's sleep button, which sets
// goSleep, canMove, the agent's destination and the camera's flags directly.
// A baby stored asleep ("Sleep_Pref" 1) starts Asleep on the bed.
//
// Every partner is found by name at creation; a missing one leaves the step
// that needs it undone (no crash). A room button is any collider object
// carrying a ClickEffectButtonAction: the baby presses it at once
// (ClickEffectButtonAction::Press: the button shrinks, marks itself clicked
// and grows back), then plays `click`.
#include <string_view>
#include <vector>

#include <glm/vec3.hpp>

#include "care/visit_link.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/core/scene_object.h"
#include "platform/media/audio.h"
#include "platform/media/clips.h"
#include "platform/media/rendering.h"
#include "platform/physics/navigation.h"

namespace care {
class AddressEntry;
class Expiriance;
class Main;
class GUIFixer;
class Progress;
class TimeSpanAlgorithm;
}  // namespace care

namespace room {

class CameraMovement;
class CirclePoint;
class CoverletHint;
class Forms;
using care::GUIFixer;
class GUIMain;
class ProgressStatusClickEffect;
class Shoping;

class MainBaby : public platform::ComponentOf<MainBaby, care::CaredBaby> {
 public:
  static constexpr std::string_view kTypeName = "MainBaby";
  using ObjectRef = platform::Ref<platform::SceneObject>;

  MainBaby();
  MainBaby(const MainBaby&) = default;

  // ---- Shared flags (false at creation except canMove, set true at creation) ----
  bool canMove = false;            // accepts walk targets and commands
  bool goSleep = false;            // sent to bed and should stay there
  bool isSleeping = false;         // lying in bed asleep
  bool isMilking = false;          // the drinking view runs
  bool isChangingDiapers = false;  // the diaper-change view runs
  bool isWalking = false;          // standing or walking upright
  bool setCoverlet = false;        // the blanket is pulled (toggled by touching it)

  // ---- Fixed tuning and working state ----
  float coverled = 100.0f;     // blanket's blend weight now, minCoverled..maxCoverled
  float maxCoverled = 100.0f;  // weight at rest; also the blanket's speed, weight per second
  float minCoverled = 0.0f;    // weight when pulled
  glm::vec3 sleepingPos{-4.2f, 1.05f, 2.3f};  // where a baby stored asleep starts (world)
  glm::vec3 sleepingRot{0.0f, 14.0f, 0.0f};   // its Euler angles there, degrees
  glm::vec3 shadowUpWalkPos{0.0f, 0.001f, -0.08f};  // shadow's local place while standing
  glm::vec3 shadowUpWalkScale{0.12f, 0.17f, 0.01f};
  glm::vec3 shadowDownWalkPos{0.0f, 0.001f, 0.0f};  // and while seated
  glm::vec3 shadowDownWalkScale{0.12f, 0.25f, 0.01f};
  float walkTime = 2.5f;       // seconds of standing still that end a walk
  float walkTimer = 0.0f;      // standing-still seconds of the current walk
  float walkUpSpeed = 0.55f;   // agent speed while standing, m/s
  float walkDownSpeed = 0.8f;  // agent speed after a walk, m/s

  // ---- Found at creation ----
  platform::Ref<platform::NavAgent> agent;          // own
  platform::Ref<platform::ClipPlayer> myAnimation;  // own
  platform::Ref<platform::AudioSource> myAudio;     // own
  platform::Ref<GUIFixer> guiFixer;                 // own, if any
  platform::Ref<GUIMain> guiMain;                   // own, if any; handed this baby at creation
  std::vector<platform::Ref<care::Progress>> progress;  // "Progress_0".."Progress_3"
  ObjectRef mainCamera;                              // "Main Camera"
  platform::Ref<CameraMovement> cameraMovement;      // on mainCamera
  ObjectRef milkingCamera;                           // "Milking_Camera"
  ObjectRef diapersCamera;                           // "Diapers_Camera"
  ObjectRef milkBottle;                              // "Scene_Object_1"
  ObjectRef sleepTarget;                             // "Sleep_Target"
  ObjectRef wakeupTarget;                            // "Wakeup_Target"
  ObjectRef coverlet;                                // "Coverlet"
  platform::Ref<platform::Renderer> coverletRenderer;  // on coverlet; blend shape 0 is the pull
  ObjectRef sleepingZ;                               // "Sleeping_Z", hidden at creation
  ObjectRef shadow;                                  // "Shadow"
  ObjectRef mainObj;                                 // "Main"
  platform::Ref<Forms> forms;                        // on "Main"
  platform::Ref<Shoping> shop;                       // on "Main", if any
  platform::Ref<care::Main> mainStats;               // on "Main"
  platform::Ref<care::TimeSpanAlgorithm> span;       // on "Main"

  // ---- Scene data ----
  platform::Ref<care::Progress> sleepProgress;  // the sleep bar
  platform::Ref<CoverletHint> coverletHint;     // armed when the baby falls asleep
  platform::Ref<care::Expiriance> expiriance;   // the experience bar
  // Bar touch effects by PROGRESS_MILK .. PROGRESS_EXP (five slots; empty ones are skipped).
  std::vector<platform::Ref<ProgressStatusClickEffect>> progressEffect;
  platform::Ref<CirclePoint> clickEffect;       // the touch-point marker
  platform::Ref<care::AddressEntry> connect;    // the visit's address entry, for the room's buttons
  platform::AudioClip click;                    // button click, played once on myAudio
  std::vector<platform::AudioClip> babyClickAudio;  // one is drawn when the body is touched
  platform::Ref<platform::AudioSource> audioSourceFootsteps;  // looping; enabled while moving

  // ---- Operations ----
  // One press at the pointer: ray from the heads-up layer, then from the main camera; buttons, floor,
  // blanket, body and bar effects (see the file comment). No camera or no hit: nothing.
  void TouchScreenClick();
  // The back key: closes the topmost open dialog, panel, preview or form;
  // quits only from the bare room.
  void BackKey();
  // Seated behaviour for one frame: crawl clip and fun bar, or a random idle.
  void Movement();
  // Bed, sleep, waking and the blanket for one frame.
  void Sleeping();
  // Blanket weight step for one frame.
  void Coverlet();
  // Ends the drinking view once "Milking" is over.
  void Milking();
  // The changing clips, and the end of the change once the room camera is back.
  void Diaper();
  // Standing and walking for one frame; the walk ends after walkTime standing still.
  void Walking();
  // Footsteps on exactly while the agent moves in x or z.
  void PlayAudioWhenBabyMove();
  // Starts drinking and takes one bottle from the stock (needs canMove, not
  // drinking, not changing, and a bottle in mainStats; else nothing). A
  // standing baby sits down first. The guard holds for every caller: the
  // milk button, a host message, a test.
  void StartMilking();
  // Starts the diaper change (the same guard with a diaper in stock; a
  // standing baby sits down first). The diaper is taken once it is placed.
  void StartChangeDiaper();
  // Hides the three cameras, shows cameraObj; the bottle shows exactly with the drinking camera.
  void SwitchCamera(platform::SceneObject* cameraObj);
  // Shadow's local position and scale.
  void SwitchShadow(glm::vec3 newPos, glm::vec3 newScale);
  // Plays the clip unless it is already playing.
  void PlayAnimation(std::string_view animationName);
  // Saves experience (with level and coins), the time, each need bar, the stock; flushes.
  void SaveProgress() override;
  // A feeding or change under way ends as done (care::CaredBaby).
  void FinishCare() override;
  // Restores the sleeping state at once when "Sleep_Pref" is 1.
  void CheckForSleepyStart();
  // Puts the baby on the mattress (sleepingPos, sleepingRot), its path dropped.
  void GetIntoBed();
  // The baby's screen fitting, or null.
  GUIFixer* GetGUIFixer() const { return guiFixer.get(); }

  // True in the seated state (canMove and no other flag).
  bool IsSeated() const;

  void OnCreate() override;  // finds the partners, cameras, shadow, sleepy start, clip speeds
  void OnFrame() override;
  // "StartMilking", "StartChangeDiaper", "SaveProgress" (no argument).
  bool OnMessage(std::string_view method, const std::string& arg) override;
  void VisitFields(platform::FieldVisitor& v) override;

 private:
  void FindPartners();
  void SetClipSpeeds();
  void StartEffect(int index);
  void SetFilling(int bar, bool on);
  bool AgentMovesInX() const;
  glm::vec3 AgentVelocity() const;
  void SetDestination(glm::vec3 point);
  // Back to seated from a walk: timer, agent speed, shadow (no clip).
  void EndWalk();
  glm::vec3 WalkTarget(const platform::SceneObject& hitObject, glm::vec3 point);
};

}  // namespace room
