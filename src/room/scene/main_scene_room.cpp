// Groups of the room scene that carry the room's own parts: the room shell
// with its cameras, the forms with the daily reward,
// and the ambience (sleep marks, touch-point marker, bar touch effects).
//
// World layout (units are metres, +y up): the floor's top is at y = -0.42,
// the height of the touch-point marker; the room spans x -6..7 and z -3.5..4.
// The room camera looks from the baby's -x side toward +x, so the far wall
// at x = 7 is its backdrop; the bed stands in the -x, +z corner around the
// sleeping position (-4.2, 1.05, 2.3), seen when the camera swings over.
#include <array>
#include <string>
#include <string_view>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "care/expiriance.h"
#include "platform/media/audio.h"
#include "platform/media/camera.h"
#include "platform/media/rendering.h"
#include "platform/ui/language.h"
#include "platform/ui/ui.h"
#include "room/baby/camera_movement.h"
#include "room/baby/circle_point.h"
#include "room/baby/sleeping_z.h"
#include "room/forms/forms.h"
#include "room/hud/hud_layer.h"
#include "room/hud/progress_status_click_effect.h"
#include "room/main_prefs.h"
#include "room/scene/keep_view_width.h"
#include "room/scene/main_scene.h"
#include "room/scene/scene_parts.h"
#include "room/shop/daily_reward.h"
#include "room/shop/video_reward.h"

namespace room {

using platform::Engine;
using platform::MeshKind;
using platform::SceneObject;
using platform::TextAlign;
using namespace parts;

namespace {

const glm::vec3 kBabyStart{1.0f, kFloorTop + 0.35f, 0.4f};
const glm::vec3 kSleepingPos{-4.2f, 1.05f, 2.3f};

// ---- 3D helpers ----

SceneObject& CameraObject(Engine& engine, std::string name, glm::vec3 position, glm::vec3 lookAt, float depth) {
  SceneObject& o = engine.CreateObject(std::move(name));
  o.transform().SetPosition(position);
  o.transform().LookAt(lookAt);
  auto& camera = o.Add<platform::Camera>();
  camera.fieldOfView = 60.0f;
  camera.depth = depth;
  camera.backgroundColor = {0.93f, 0.88f, 0.80f, 1.0f};
  return o;
}

// ---- Room shell ----

void BuildFloorAndWalls(Engine& engine) {
  SceneObject& room = engine.CreateObject("Room");
  const glm::vec4 wall{0.96f, 0.90f, 0.82f, 1.0f};
  // 5 mm below the marker, so the ring never fights the floor for depth.
  Solid(engine, "Floor", &room, {0.5f, kFloorTop - 0.055f, 0.25f}, {13.0f, 0.1f, 7.5f}, MeshKind::Box,
        {0.80f, 0.64f, 0.46f, 1.0f}, "room_floor_wood");
  Solid(engine, "Wall_Far", &room, {7.05f, 1.6f, 0.25f}, {0.1f, 4.2f, 7.5f}, MeshKind::Box, wall, "room_wallpaper");
  Solid(engine, "Wall_Near", &room, {-6.05f, 1.6f, 0.25f}, {0.1f, 4.2f, 7.5f}, MeshKind::Box, wall, "room_wallpaper");
  Solid(engine, "Wall_Left", &room, {0.5f, 1.6f, 4.05f}, {13.0f, 4.2f, 0.1f}, MeshKind::Box, wall, "room_wallpaper");
  Solid(engine, "Wall_Right", &room, {0.5f, 1.6f, -3.55f}, {13.0f, 4.2f, 0.1f}, MeshKind::Box, wall,
        "room_wallpaper");
  Solid(engine, "Rug", &room, {1.5f, kFloorTop - 0.004f, 0.3f}, {3.0f, 0.002f, 2.2f}, MeshKind::Box,
        {0.55f, 0.75f, 0.90f, 1.0f}, "room_rug");
}

void BuildBed(Engine& engine) {
  // The bed's mattress top is just under the sleeping baby's position.
  SceneObject& bed = engine.CreateObject("Bed");
  bed.transform().SetPosition({kSleepingPos.x, kFloorTop, kSleepingPos.z});
  // Square to the sleeping baby (its turn plus a half turn): the bed's +x,
  // its foot, lies toward the wall, and the pillow toward the room, under
  // the head of the baby lying along it.
  bed.transform().SetLocalEulerAngles({0.0f, 194.0f, 0.0f});
  const glm::vec4 frame{0.62f, 0.44f, 0.30f, 1.0f};
  Solid(engine, "Bed_Frame", &bed, {0.0f, 0.55f, 0.0f}, {1.6f, 1.1f, 1.1f}, MeshKind::Box, frame, "bed_wood");
  Solid(engine, "Bed_Mattress", &bed, {0.0f, 1.18f, 0.0f}, {1.5f, 0.16f, 1.0f}, MeshKind::Box,
        {0.98f, 0.96f, 0.92f, 1.0f}, "bed_sheet");
  Solid(engine, "Bed_Pillow", &bed, {-0.55f, 1.32f, 0.0f}, {0.35f, 0.12f, 0.6f}, MeshKind::Box, kWhite, "bed_pillow");
}

// Toys along the room's edges, for the eye only: no colliders, so touches
// reach the floor through them.
void BuildToys(Engine& engine) {
  SceneObject& toys = engine.CreateObject("Toys");
  const float floor = kFloorTop;
  Solid(engine, "Toy_Ball", &toys, {2.4f, floor + 0.22f, -2.0f}, glm::vec3(0.44f), MeshKind::Sphere,
        {0.92f, 0.30f, 0.28f, 1.0f});
  const glm::vec4 blocks[] = {{0.30f, 0.62f, 0.95f, 1.0f}, {1.0f, 0.80f, 0.25f, 1.0f}, {0.45f, 0.80f, 0.40f, 1.0f}};
  Solid(engine, "Toy_Block_0", &toys, {1.5f, floor + 0.15f, 2.3f}, glm::vec3(0.3f), MeshKind::Box, blocks[0]);
  Solid(engine, "Toy_Block_1", &toys, {1.85f, floor + 0.15f, 2.45f}, glm::vec3(0.3f), MeshKind::Box, blocks[1]);
  SceneObject& top =
      Solid(engine, "Toy_Block_2", &toys, {1.68f, floor + 0.45f, 2.38f}, glm::vec3(0.3f), MeshKind::Box, blocks[2]);
  top.transform().SetLocalEulerAngles({0.0f, 25.0f, 0.0f});
  Solid(engine, "Toy_Box", &toys, {4.6f, floor + 0.35f, 3.3f}, {0.9f, 0.7f, 0.9f}, MeshKind::Box,
        {0.95f, 0.62f, 0.35f, 1.0f}, "bed_wood");
  Solid(engine, "Toy_Drum", &toys, {4.8f, floor + 0.2f, -2.9f}, {0.5f, 0.2f, 0.5f}, MeshKind::Cylinder,
        {0.85f, 0.35f, 0.75f, 1.0f});
}

void BuildLights(Engine& engine) {
  SceneObject& sun = engine.CreateObject("Directional Light");
  sun.transform().SetLocalEulerAngles({50.0f, 60.0f, 0.0f});
  auto& light = sun.Add<platform::Light>();
  light.color = {1.0f, 0.96f, 0.88f};
  light.intensity = 0.9f;
  light.castShadows = true;

  SceneObject& lamp = engine.CreateObject("Room_Lamp");
  lamp.transform().SetPosition({0.5f, 3.4f, 0.3f});
  auto& point = lamp.Add<platform::Light>();
  point.kind = platform::LightKind::Point;
  point.color = {1.0f, 0.90f, 0.75f};
  point.intensity = 0.6f;
  point.range = 12.0f;
}

void BuildCameras(Engine& engine) {
  const CameraMovement defaults;
  const glm::vec3 start{kBabyStart.x - defaults.xCorrection, defaults.yConst, kBabyStart.z + defaults.zCorrection};
  SceneObject& roomCamera =
      CameraObject(engine, std::string(MainPrefs::GAMEOBJECT_MAIN_CAMERA), start, kBabyStart, 0.0f);
  roomCamera.SetTag("MainCamera");
  roomCamera.Add<CameraMovement>();
  roomCamera.Add<KeepViewWidth>();  // the bars and buttons it holds stay in view on narrow windows

  // The heads-up layer's overlay camera: the bars and the room buttons,
  // drawn after the room (depth 2, over the preview's 1) while the room camera shows.
  SceneObject& hud = CameraObject(engine, std::string(HudLayer::kObjectName), HudLayer::kOrigin,
                                  HudLayer::kOrigin + glm::vec3(0.0f, 0.0f, 1.0f), 2.0f);
  auto& hudCamera = *hud.Get<platform::Camera>();
  hudCamera.clearColor = false;
  hudCamera.farClip = 10.0f;
  hud.Add<KeepViewWidth>();
  hud.Add<HudLayer>().follow = &roomCamera;
  // The room lamp is far away: the layer has a light of its own, from behind
  // the camera, so its pictures keep the brightness they have in the room.
  SceneObject& lamp = engine.CreateObject("Hud_Light", &hud);
  lamp.transform().SetLocalPosition({0.0f, 1.0f, -1.0f});
  auto& light = lamp.Add<platform::Light>();
  light.kind = platform::LightKind::Point;
  light.color = {1.0f, 0.96f, 0.90f};
  light.intensity = 0.8f;
  light.range = 12.0f;

  // The shop's preview view: close on the baby's face, drawn over the room.
  CameraObject(engine, "Preview_Camera", kBabyStart + glm::vec3(-1.3f, 0.55f, 0.0f),
               kBabyStart + glm::vec3(0.0f, 0.4f, 0.0f), 1.0f);
}

// ---- Forms ----

constexpr std::array<std::string_view, MainPrefs::FORM_COUNT> kFormNames{
    "Form_About", "Form_Shop", "Form_Rating", "Form_LevelUp", "Form_Games",
    "Form_Chat",  "Form_Invite", "Form_Daily", "Form_Exit_Game",
};
constexpr std::array<std::string_view, MainPrefs::FORM_COUNT> kFormTitles{
    "About", "Shop", "Rate the game", "Level up!", "Games", "Chat", "Invite a friend", "Daily reward", "Exit the game",
};
// Pictures of the games of the day, by DailyReward::GAME_PENGUIN, GAME_PIG, GAME_PING_PONG.
constexpr std::array<std::string_view, 3> kDailyGamePictures{
    "daily_game_penguin", "daily_game_pig", "daily_game_ping_pong"};


SceneObject& FormPanel(Engine& engine, SceneObject& root, int index) {
  SceneObject& panel =
      UiImage(engine, std::string(kFormNames[index]), &root, kCentre, {0.0f, 0.0f}, {820.0f, 520.0f},
              {1.0f, 0.98f, 0.94f, 1.0f}, "form_panel");
  UiLabel(engine, "Title", &panel, kTop, {0.0f, -24.0f}, {760.0f, 64.0f}, platform::Say(engine, kFormTitles[index]),
          40);
  // Hidden until the switcher shows it.
  panel.SetActive(false);
  return panel;
}

void FillDailyPanel(Engine& engine, SceneObject& panel, DailyReward& daily) {
  UiLabel(engine, "Daily_Caption", &panel, kTop, {0.0f, -100.0f}, {760.0f, 40.0f},
          platform::Say(engine, "Double coins today in"), 26);
  SceneObject& picture = UiImage(engine, "Daily_Game_Picture", &panel, kCentre, {0.0f, 20.0f}, {240.0f, 180.0f},
                                 kWhite, std::string(kDailyGamePictures[DailyReward::GAME_PING_PONG]));
  SceneObject& gift = UiLabel(engine, "Daily_Money_Gift", &panel, kCentre, {0.0f, -110.0f}, {400.0f, 48.0f}, "0", 36);
  SceneObject& untilEnd =
      UiLabel(engine, "Daily_Time_Until_End", &panel, kCentre, {0.0f, -165.0f}, {600.0f, 36.0f}, "", 26);
  SceneObject& timer = UiLabel(engine, "Daily_Timer", &panel, kCentre, {0.0f, -210.0f}, {300.0f, 36.0f}, "", 26);

  daily.doubleCoinGame = &picture;
  daily.dailyMoneyGift = {&gift};
  daily.timeUntilEnd = {&untilEnd};
  daily.dailyTimer = {&timer};
  daily.doubleCoinGameTexture.assign(kDailyGamePictures.begin(), kDailyGamePictures.end());
}

// The reward figure of a level-up; the experience bar writes into it.
void FillLevelUpPanel(Engine& engine, SceneObject& panel) {
  UiLabel(engine, "LevelUp_Caption", &panel, kCentre, {0.0f, 60.0f}, {700.0f, 48.0f},
          platform::Say(engine, "Your baby grew up! Reward:"), 30);
  // The coin and, left-aligned a gap to its right, the figure.
  UiImage(engine, "LevelUp_Coin", &panel, kCentre, {-60.0f, -30.0f}, {64.0f, 64.0f}, kWhite, "icon_coin");
  SceneObject& reward = UiLabel(engine, "LevelUp_Reward_Text", &panel, kCentre, {70.0f, -30.0f}, {160.0f, 64.0f}, "0",
                                44, TextAlign::MiddleLeft);
  if (SceneObject* bar = engine.FindAny(MainPrefs::GAMEOBJECT_EXPIRIANCE))
    if (auto* experience = bar->Get<care::Expiriance>()) experience->rewardText.emplace_back(&reward);
}

void BuildVideoRewardHint(Engine& engine, SceneObject& canvas) {
  SceneObject& hint = UiImage(engine, "Video_Reward", &canvas, {0.5f, 0.0f}, {0.0f, 40.0f}, {360.0f, 70.0f},
                              {1.0f, 0.85f, 0.30f, 0.95f}, "hint_coins");
  UiLabel(engine, "Video_Reward_Text", &hint, kCentre, {0.0f, 0.0f}, {340.0f, 60.0f}, "0", 32);
  hint.Add<VideoReward>();
  hint.SetActive(false);  // shown by the reward it announces
}

// ---- Ambience ----

void BuildSleepMarks(Engine& engine) {
  SceneObject& marks = engine.CreateObject(std::string(MainPrefs::GAMEOBJECT_SLEEPING_Z));
  marks.transform().SetPosition(kSleepingPos + glm::vec3(0.2f, 0.45f, 0.0f));
  // Each mark rises from its own holder, tilted so the three drift apart.
  const std::array<glm::vec3, 3> offsets{glm::vec3{0.0f, 0.0f, 0.0f}, {0.0f, 0.12f, -0.18f}, {0.0f, 0.24f, 0.16f}};
  const std::array<float, 3> tilts{0.0f, 12.0f, -12.0f};
  for (int i = 0; i < 3; ++i) {
    SceneObject& holder = engine.CreateObject("Z_Holder_" + std::to_string(i), &marks);
    holder.transform().SetLocalPosition(offsets[i]);
    holder.transform().SetLocalEulerAngles({tilts[i], 0.0f, 0.0f});
    SceneObject& mark = engine.CreateObject("Z_" + std::to_string(i), &holder);
    auto& text = mark.Add<platform::Text3D>();
    text.text = "Z";
    text.characterSize = 0.35f;
    text.color = {1.0f, 1.0f, 1.0f, 0.0f};
    mark.transform().SetLocalScale({0.0f, 0.0f, 1.0f});
    mark.Add<SleepingZ>();
  }
}

void BuildTouchPointMarker(Engine& engine) {
  // A quad faces -z; turned 90 degrees about x it faces up, lying on the floor.
  SceneObject& marker = Solid(engine, "Circle_Point", nullptr, {0.0f, kFloorTop, 0.0f}, {0.0f, 0.0f, 1.0f},
                              MeshKind::Quad, {1.0f, 1.0f, 1.0f, 0.85f}, "touch_point_ring");
  marker.transform().SetLocalEulerAngles({90.0f, 0.0f, 0.0f});
  marker.Get<platform::Renderer>()->castShadow = false;
  marker.Add<CirclePoint>();
}

// The five bar touch effects sit on the bars' number texts, in the order of
// PROGRESS_MILK .. PROGRESS_EXP. A text the scene lacks gets none.
void BuildBarTouchEffects(Engine& engine) {
  for (int i = 0; i < MainPrefs::PROGRESS_EFFECT_COUNT; ++i) {
    const std::string bar = i < MainPrefs::PROGRESS_COUNT
                                ? MainPrefs::Indexed(MainPrefs::GAMEOBJECT_PROGRESS, i)
                                : std::string(MainPrefs::GAMEOBJECT_EXPIRIANCE);
    SceneObject* text = engine.FindAny(MainPrefs::ProgressText(bar));
    if (!text || text->Get<ProgressStatusClickEffect>()) continue;
    auto& effect = text->Add<ProgressStatusClickEffect>();
    // The spin ends in the text's own resting orientation.
    if (text->transform().localRotation() != glm::quat(1.0f, 0.0f, 0.0f, 0.0f))
      effect.defaultRot = text->transform().localEulerAngles();
  }
}

// A soft lullaby under the room, quiet enough for the baby's own sounds.
void BuildRoomMusic(Engine& engine) {
  SceneObject& music = engine.CreateObject("Room_Music");
  auto& source = music.Add<platform::AudioSource>();
  source.clip = {"room_music", 12.0};
  source.loop = true;
  source.SetVolume(0.35f);
}

}  // namespace

void BuildRoomShell(Engine& engine) {
  BuildFloorAndWalls(engine);
  BuildBed(engine);
  BuildToys(engine);
  BuildLights(engine);
  BuildCameras(engine);
}

std::string_view FormName(int formIndex) {
  if (formIndex < 0 || formIndex >= MainPrefs::FORM_COUNT) return {};
  return kFormNames[static_cast<std::size_t>(formIndex)];
}

void BuildForms(Engine& engine) {
  // Under the room camera: the forms leave the view with it (the shop's preview).
  SceneObject& canvas = engine.CreateObject("Forms_Canvas", engine.Find(MainPrefs::GAMEOBJECT_MAIN_CAMERA));
  auto& ui = canvas.Add<platform::UiCanvas>();
  ui.matchWidthOrHeight = 0.5f;
  ui.sortOrder = 10;  // over the room's own labels

  // The root dims the room behind whichever form shows.
  SceneObject& root = engine.CreateObject(std::string(MainPrefs::GAMEOBJECT_FORM), &canvas);
  root.Add<platform::UiRect>().stretch = true;
  root.Add<platform::Image>().color = {0.0f, 0.0f, 0.0f, 0.45f};  // also keeps presses off the room

  std::vector<platform::Ref<SceneObject>> panels;
  for (int i = 0; i < MainPrefs::FORM_COUNT; ++i) panels.emplace_back(&FormPanel(engine, root, i));

  // On "Main" after the form switcher, so the form it opens is not hidden by
  // the switcher's own start, and before the rating check (added with the
  // shop), whose form then shows over it when both are due.
  SceneObject* controllerObject = engine.FindAny(MainPrefs::GAMEOBJECT_MAIN);
  SceneObject& dailyObject = controllerObject ? *controllerObject : engine.CreateObject("Daily_Reward");
  auto& daily = dailyObject.Add<DailyReward>();
  FillDailyPanel(engine, *panels[MainPrefs::FORM_DAILY].get(), daily);
  FillLevelUpPanel(engine, *panels[MainPrefs::FORM_LEVELUP].get());

  if (SceneObject* controller = engine.FindAny(MainPrefs::GAMEOBJECT_MAIN)) {
    if (auto* forms = controller->Get<Forms>()) {
      forms->forms = panels;
      forms->cameras = {engine.FindAny(MainPrefs::GAMEOBJECT_MAIN_CAMERA), engine.FindAny("Preview_Camera")};
      daily.forms = forms;
    }
    daily.main = controller->Get<care::Main>();
  }
  BuildVideoRewardHint(engine, canvas);
}

void BuildAmbience(Engine& engine) {
  BuildRoomMusic(engine);
  BuildSleepMarks(engine);
  BuildTouchPointMarker(engine);
  BuildBarTouchEffects(engine);
}

}  // namespace room
