// Groups of the room scene that carry the baby and its care actions: the
// walkable floor and its obstacles, the bed and wake-up points, the baby
// with its clips, agent, sounds, body, shadow and close-up views, the
// blanket, the diaper change with its target and pointer, the hints and the
// room's saver.
//
// The baby's origin sits on the floor's top (y = -0.425), which is where its
// agent keeps it; its body is drawn above. The close-up cameras hang under
// the baby so they frame it wherever it is. The change view's diaper, its
// target "Diapers1" and the pointer hang under "Diapers_Camera", in the
// camera's own units (x right, y up, z forward), so the drag bounds of the
// diaper are a patch of the view.
#include <array>
#include <cmath>
#include <string>
#include <string_view>

#include <glm/trigonometric.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "art/palette.h"
#include "care/expiriance.h"
#include "care/progress.h"
#include "platform/media/audio.h"
#include "platform/media/camera.h"
#include "platform/media/clips.h"
#include "platform/media/rendering.h"
#include "platform/physics/navigation.h"
#include "platform/physics/shapes3d.h"
#include "platform/ui/language.h"
#include "room/baby/baby_clips.h"
#include "room/baby/baby_face.h"
#include "room/baby/baby_figure.h"
#include "room/baby/baby_gaze.h"
#include "room/baby/circle_point.h"
#include "room/baby/main_baby.h"
#include "room/baby/thought_bubble.h"
#include "room/hud/progress_status_click_effect.h"
#include "room/hud/sparkle_burst.h"
#include "room/main_prefs.h"
#include "room/scene/main_scene.h"
#include "room/scene/progress_save.h"
#include "room/scene/scene_parts.h"
#include "room/views/coverlet_hint.h"
#include "room/views/diaper.h"
#include "room/views/diaper_hint.h"
#include "room/views/hint.h"

namespace room {

using platform::Engine;
using platform::MeshKind;
using platform::SceneObject;
using parts::Solid;

namespace {

constexpr float kFloorTop = -0.425f;  // the floor box's top face
const glm::vec3 kBabyStart{1.0f, kFloorTop, 0.4f};
const glm::vec3 kBedCentre{-4.2f, kFloorTop, 2.3f};
// Beside the bed on the floor, and a little way into the room.
const glm::vec3 kSleepTarget{-2.9f, kFloorTop, 2.1f};
const glm::vec3 kWakeupTarget{-2.3f, kFloorTop, 1.3f};
using art::palette::kWhite;

// Clip lengths at speed 1, seconds; the baby sets the speeds. A feeding
// ("Milking", 3 s at speed 0.6) lasts 5 s.
struct ClipLength {
  std::string_view name;
  double seconds;
};
constexpr std::array<ClipLength, 16> kBabyClips{{
    {"Idle_0", 1.0},          {"Idle_1", 1.0},          {"Idle_2", 0.6},
    {"Idle_3", 1.2},          {"Movement", 1.0},        {"Milking", 3.0},
    {"Walking_Phase_0", 0.9}, {"Walking_Phase_1", 0.6}, {"Walking_Phase_2", 0.8},
    {"Walking_Phase_3", 0.9}, {"Sleep_Phase_0", 0.9},   {"Sleep_Phase_1", 1.5},
    {"Sleep_Phase_2", 0.6},   {"Change_Diapers_Phase_0", 0.4},
    {"Change_Diapers_Phase_1", 0.6}, {"Change_Diapers_Phase_2", 0.4},
}};

SceneObject& Marker(Engine& engine, std::string_view name, glm::vec3 position) {
  SceneObject& o = engine.CreateObject(std::string(name));
  o.transform().SetPosition(position);
  return o;
}

SceneObject& CloseUpCamera(Engine& engine, std::string_view name, SceneObject& baby, glm::vec3 local,
                           glm::vec3 lookAtLocal) {
  SceneObject& o = engine.CreateObject(std::string(name), &baby);
  o.transform().SetLocalPosition(local);
  o.transform().LookAt(baby.transform().TransformPoint(lookAtLocal));
  auto& camera = o.Add<platform::Camera>();
  camera.fieldOfView = 45.0f;
  camera.nearClip = 0.05f;
  camera.backgroundColor = {0.93f, 0.88f, 0.80f, 1.0f};
  return o;
}

// ---- Walkable floor ----

void BuildWalkableFloor(Engine& engine) {
  if (SceneObject* floor = engine.FindAny("Floor")) {
    auto& surface = floor->Add<platform::NavSurface>();
    surface.center = {0.0f, 0.5f, 0.0f};  // the box's top face
    surface.size = {1.0f, 0.0f, 1.0f};
    floor->Add<platform::BoxShape>();  // touch target for walking
  }
  if (SceneObject* bed = engine.FindAny("Bed_Frame")) {
    bed->Add<platform::NavObstacle>();
    bed->Add<platform::BoxShape>();
    bed->SetTag(std::string(MainPrefs::TAG_NON_WALKABLE));
  }
  Marker(engine, MainPrefs::GAMEOBJECT_SLEEP_TARGET, kSleepTarget);
  Marker(engine, MainPrefs::GAMEOBJECT_WAKEUP_TARGET, kWakeupTarget);
}

// ---- The baby ----

const glm::vec4 kDiaperTargetColor{0.0f, 0.45f, 1.0f, 1.0f};
constexpr glm::vec3 kDiaperStart{0.105f, -0.1f, 0.4f};  // in the change camera, metres

BabyFigure BuildBabyBody(Engine& engine, SceneObject& baby) {
  BabyFigureLook look;
  look.skin = MainPrefs::SKINS_COLOR[MainPrefs::SKINS_WHITE];
  look.hair = MainPrefs::Indexed("baby_hair_", 0);
  look.eyes = MainPrefs::Indexed("baby_eyes_", 0);
  const BabyFigure figure = BuildBabyFigure(engine, baby, "Baby", look);
  SceneObject& body = engine.CreateObject(std::string(MainPrefs::GAMEOBJECT_BABY_BODY), &baby);
  body.transform().SetLocalPosition({0.0f, 0.45f, 0.0f});
  auto& capsule = body.Add<platform::CapsuleShape>();
  capsule.radius = 0.25f;
  capsule.height = 0.95f;
  SceneObject& shadow = Solid(engine, std::string(MainPrefs::GAMEOBJECT_SHADOW), &baby, {0.0f, 0.001f, 0.0f},
                              {0.12f, 0.25f, 0.01f}, MeshKind::Quad, {0.0f, 0.0f, 0.0f, 0.35f}, "baby_shadow");
  shadow.transform().SetLocalEulerAngles({90.0f, 0.0f, 0.0f});
  shadow.Get<platform::Renderer>()->castShadow = false;
  return figure;
}

void BuildMilkingView(Engine& engine, SceneObject& baby) {
  CloseUpCamera(engine, MainPrefs::GAMEOBJECT_MILKING_CAMERA, baby, {0.0f, 0.95f, 0.85f}, {0.0f, 0.8f, 0.0f});
  Solid(engine, std::string(MainPrefs::GAMEOBJECT_BOTTLE), &baby, {0.0f, 0.78f, 0.28f}, {0.08f, 0.16f, 0.08f},
        MeshKind::Cylinder, {0.95f, 0.97f, 1.0f, 0.9f}, "milk_bottle");
}

void BuildDiaperView(Engine& engine, SceneObject& baby) {
  SceneObject& camera =
      CloseUpCamera(engine, MainPrefs::GAMEOBJECT_DIAPERS_CAMERA, baby, {0.0f, 1.0f, 0.45f}, {0.0f, 0.3f, 0.0f});
  // The target sits on the baby's hips, low in the view, in a strong blue
  // that stands out on light and dark skin alike (white vanished on light skin).
  SceneObject& target = Solid(engine, std::string(MainPrefs::GAMEOBJECT_DIAPER_MAIN), &camera, {0.0f, -0.05f, 0.4f},
                              {0.07f, 0.07f, 0.05f}, MeshKind::Quad, kDiaperTargetColor, "diaper_target");
  target.Add<platform::BoxShape>().isTrigger = true;
  // The fresh diaper starts beside the baby, at the right edge of its reach,
  // clear of the target. Tinted lilac: white would vanish against the skin, blue on the rug.
  SceneObject& diaper = Solid(engine, "Diaper", &camera, kDiaperStart, {0.07f, 0.07f, 0.05f}, MeshKind::Quad,
                              {0.82f, 0.70f, 1.0f, 1.0f}, "diaper_fresh");
  diaper.Add<platform::BoxShape>().isTrigger = true;
  auto& drag = diaper.Add<Diaper>();
  // The screen on which the drag factor keeps the diaper under the finger
  // at 60 frames a second: the view's height at the diaper's depth, in
  // pixels, equals 1 / (factor x 1/60) there.
  const float viewHeight =
      2.0f * kDiaperStart.z * std::tan(glm::radians(camera.Get<platform::Camera>()->fieldOfView) / 2.0f);
  drag.referenceScreenHeight = viewHeight * 60.0f / drag.movementSpeed;
  // A puff on the baby in the room, which the room camera shows once the change is done.
  SceneObject& sparkle = Solid(engine, "Diaper_Magic_Effect", &baby, {0.0f, 0.4f, 0.15f}, glm::vec3(0.45f),
                               MeshKind::Sphere, {1.0f, 0.95f, 0.6f, 0.7f}, "diaper_sparkle");
  sparkle.Get<platform::Renderer>()->castShadow = false;
  sparkle.Add<SparkleBurst>();
  drag.diaperMagicEffect = &sparkle;
  SceneObject& pointer = Solid(engine, "Diaper_Hint", &camera, {0.01f, 0.06f, 0.3f}, {0.03f, 0.03f, 0.03f},
                               MeshKind::Quad, kWhite, "hint_finger");
  pointer.Get<platform::Renderer>()->sortingOrder = 2;
  pointer.Add<DiaperHint>();
}

void BuildCoverlet(Engine& engine, MainBaby& baby) {
  SceneObject& coverlet =
      Solid(engine, std::string(MainPrefs::GAMEOBJECT_COVERLET), nullptr, kBedCentre + glm::vec3(-0.1f, 1.32f, 0.0f),
            {1.2f, 0.08f, 0.95f}, MeshKind::Box, {0.70f, 0.82f, 0.95f, 1.0f}, "coverlet_cloth");
  coverlet.transform().SetLocalEulerAngles({0.0f, 194.0f, 0.0f});  // as the bed: its +x toward the foot
  coverlet.Get<platform::Renderer>()->blendShapes = {"Coverlet_Pulled"};
  coverlet.Add<platform::BoxShape>();
  coverlet.SetTag(std::string(MainPrefs::TAG_NON_WALKABLE));

  SceneObject& hint = Solid(engine, "Coverlet_Hint", nullptr, kBedCentre + glm::vec3(0.6f, 1.7f, 0.0f),
                            {0.4f, 0.4f, 1.0f}, MeshKind::Quad, {1.0f, 1.0f, 1.0f, 0.0f}, "hint_coverlet");
  hint.transform().SetLocalEulerAngles({0.0f, -90.0f, 0.0f});  // faces the bedtime camera
  baby.coverletHint = &hint.Add<CoverletHint>();
}

void BuildMessageHint(Engine& engine) {
  SceneObject* camera = engine.FindAny(MainPrefs::GAMEOBJECT_MAIN_CAMERA);
  SceneObject& o = Solid(engine, "Hint", camera, {0.0f, 0.35f, 1.5f}, {0.9f, 0.3f, 1.0f}, MeshKind::Quad,
                         {1.0f, 1.0f, 1.0f, 0.0f}, "hint_money");
  o.Get<platform::Renderer>()->sortingOrder = 5;
  auto& hint = o.Add<Hint>();
  hint.hintType = {"hint_money", "hint_diaper", "hint_milk", "hint_no_video"};
  // What is missing, in words, under the picture.
  SceneObject& caption = engine.CreateObject("Hint_Caption", camera);
  caption.transform().SetLocalPosition({0.0f, 0.14f, 1.5f});
  auto& text = caption.Add<platform::Text3D>();
  text.characterSize = 0.07f;
  text.color = {0.2f, 0.15f, 0.3f, 0.0f};
  hint.caption = &text;
  hint.hintCaption.clear();
  for (const char* text : {"Not enough coins", "Out of diapers: buy some in the shop",
                           "Out of milk: buy some in the shop", "No video to show"})  // by Hint::HINT_TYPE_*
    hint.hintCaption.push_back(platform::Say(engine, text));
}

void WireSceneData(Engine& engine, MainBaby& baby) {
  std::vector<platform::Ref<care::Progress>> bars;
  for (int i = 0; i < MainPrefs::PROGRESS_COUNT; ++i) {
    SceneObject* bar = engine.FindAny(MainPrefs::Indexed(MainPrefs::GAMEOBJECT_PROGRESS, i));
    bars.emplace_back(bar ? bar->Get<care::Progress>() : nullptr);
  }
  baby.sleepProgress = bars[MainPrefs::PROGRESS_SLEEP];
  SceneObject* exp = engine.FindAny(MainPrefs::GAMEOBJECT_EXPIRIANCE);
  baby.expiriance = exp ? exp->Get<care::Expiriance>() : nullptr;
  for (int i = 0; i < MainPrefs::PROGRESS_EFFECT_COUNT; ++i) {
    const std::string bar = i < MainPrefs::PROGRESS_COUNT ? MainPrefs::Indexed(MainPrefs::GAMEOBJECT_PROGRESS, i)
                                                          : std::string(MainPrefs::GAMEOBJECT_EXPIRIANCE);
    SceneObject* text = engine.FindAny(MainPrefs::ProgressText(bar));
    baby.progressEffect[i] = text ? text->Get<ProgressStatusClickEffect>() : nullptr;
  }
  SceneObject* marker = engine.FindAny("Circle_Point");
  baby.clickEffect = marker ? marker->Get<CirclePoint>() : nullptr;

  SceneObject& saverObject = engine.CreateObject("Progress_Save");
  auto& saver = saverObject.Add<ProgressSave>();
  saver.progress = bars;
  saver.expiriance = baby.expiriance;
  saver.mainBabay = &baby;
}

}  // namespace

void AddBabyClips(platform::ClipPlayer& clips, std::string_view partPrefix) {
  for (const ClipLength& c : kBabyClips)
    clips.AddClip(std::string(c.name), c.seconds).ExpectOk("give every row of kBabyClips a name");
  AddBabyClipTracks(clips, partPrefix).ExpectOk("mend the baby's clip tracks in baby_clips.cpp (paths, key times)");
}

void BuildBaby(Engine& engine) {
  BuildWalkableFloor(engine);

  SceneObject& baby = engine.CreateObject(std::string(MainPrefs::GAMEOBJECT_BABY));
  baby.transform().SetPosition(kBabyStart);
  auto& agent = baby.Add<platform::NavAgent>();
  agent.speed = 0.8f;  // a crawl
  agent.angularSpeed = 360.0f;
  agent.acceleration = 4.0f;
  AddBabyClips(baby.Add<platform::ClipPlayer>(), "Baby");
  auto& voice = baby.Add<platform::AudioSource>();
  voice.playOnAwake = false;
  const BabyFigure figure = BuildBabyBody(engine, baby);
  SceneObject& steps = engine.CreateObject("Footsteps", &baby);
  auto& footsteps = steps.Add<platform::AudioSource>();
  footsteps.clip = {"baby_footsteps", 0.8};
  footsteps.loop = true;
  footsteps.SetEnabled(false);
  BuildMilkingView(engine, baby);
  BuildDiaperView(engine, baby);

  auto& main = baby.Add<MainBaby>();
  main.click = {"button_click", 0.15};
  for (int i = 0; i < 5; ++i) main.babyClickAudio.push_back({"baby_laugh_" + std::to_string(i), 1.2});
  main.audioSourceFootsteps = &footsteps;
  auto& face = baby.Add<BabyFace>();
  face.baby = &main;
  face.face = figure.head->Get<platform::Renderer>();
  face.eyelids = figure.eyelids;
  SceneObject* preview = engine.FindAny("Preview_Camera");
  face.preview = preview;
  auto& gaze = baby.Add<BabyGaze>();
  gaze.baby = &main;
  for (const char* part : {"Baby_Body", "Baby_Head", "Baby_Arm_Left", "Baby_Arm_Right", "Baby_Leg_Left",
                           "Baby_Leg_Right"})  // the parts the clips pose
    if (SceneObject* o = baby.FindChild(part)) gaze.parts.emplace_back(o);
  gaze.head = figure.head;
  gaze.camera = engine.FindAny(MainPrefs::GAMEOBJECT_MAIN_CAMERA);
  gaze.preview = preview;
  gaze.face = &face;
  // What it wants, over its head, while a need runs low.
  SceneObject& thought = Solid(engine, "Thought_Bubble", nullptr, kBabyStart + glm::vec3(0.0f, 1.3f, 0.0f),
                               {0.55f, 0.55f, 1.0f}, MeshKind::Quad, kWhite, "thought_milk");
  auto* thoughtLook = thought.Get<platform::Renderer>();
  thoughtLook->castShadow = false;
  thoughtLook->sortingOrder = 3;
  thoughtLook->SetEnabled(false);
  auto& bubble = thought.Add<ThoughtBubble>();
  bubble.baby = &main;
  bubble.head = figure.head;
  bubble.camera = gaze.camera;
  bubble.preview = preview;
  bubble.picture = thoughtLook;
  BuildCoverlet(engine, main);
  BuildMessageHint(engine);
  WireSceneData(engine, main);
}

}  // namespace room
