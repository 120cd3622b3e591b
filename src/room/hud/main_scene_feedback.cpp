// Groups of the room scene that answer the player's care and give the room
// its depth, built last so that no object built before them changes place:
// the window with its day and night, the soft shadows under the furniture,
// the care answers (hearts, sparkles, the coin pop and their sounds) and the
// forms' ease.
//
// Nothing here is read by another group: these objects are for the eye and
// the ear only.
#include <string>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "art/palette.h"
#include "care/main.h"
#include "care/progress.h"
#include "platform/media/audio.h"
#include "platform/media/rendering.h"
#include "platform/media/scene_tint.h"
#include "platform/ui/ui.h"
#include "platform/ui/ui_fade.h"
#include "room/baby/main_baby.h"
#include "room/forms/form_ease.h"
#include "room/forms/forms.h"
#include "room/hud/care_answers.h"
#include "room/hud/coin_pop.h"
#include "room/hud/hud_layer.h"
#include "room/main_prefs.h"
#include "room/scene/day_window.h"
#include "room/scene/main_scene.h"
#include "room/scene/scene_parts.h"

namespace room {

using platform::Engine;
using platform::MeshKind;
using platform::SceneObject;
using namespace parts;

namespace {

// Just above the floor and the rug; the renderer's depth offset keeps it on top.
constexpr float kShadowHeight = kFloorTop + 0.003f;

// The window in the right-hand wall (z = -3.5), the wall the room camera
// looks along from its start: low and near enough that the camera sees it
// whole between the experience bar and the round buttons on the right (the
// far wall at x = 7 stays above the top of its view). The pane faces into
// the room.
constexpr glm::vec3 kWindowCentre{2.3f, 0.1f, -3.47f};
constexpr glm::vec2 kWindowSize{1.0f, 0.7f};

void BuildWindow(Engine& engine) {
  SceneObject& window = engine.CreateObject("Room_Window");
  window.transform().SetPosition(kWindowCentre);
  window.transform().SetLocalEulerAngles({0.0f, 180.0f, 0.0f});  // a quad faces -z: turned, it faces +z
  const glm::vec4 wood = art::palette::kWarmWood;
  Solid(engine, "Window_Frame", &window, {0.0f, 0.0f, 0.02f}, {kWindowSize.x + 0.16f, kWindowSize.y + 0.16f, 0.04f},
        MeshKind::Box, wood, "bed_wood");
  Solid(engine, "Window_Sill", &window, {0.0f, -kWindowSize.y / 2.0f - 0.1f, -0.06f},
        {kWindowSize.x + 0.4f, 0.08f, 0.2f}, MeshKind::Box, wood, "bed_wood");
  SceneObject& pane = Solid(engine, "Window_Pane", &window, {0.0f, 0.0f, -0.005f}, {kWindowSize.x, kWindowSize.y, 1.0f},
                            MeshKind::Quad, glm::vec4(1.0f), "room_window_day");
  pane.Get<platform::Renderer>()->castShadow = false;
  // The pane alone shows the hour: a light of its own would cost every
  // vertex of the room another light on a software rasteriser.
  auto& day = pane.Add<DayWindow>();
  // The room camera's light by the hour, as drawn only; the heads-up layer keeps its own.
  if (SceneObject* camera = engine.FindAny(MainPrefs::GAMEOBJECT_MAIN_CAMERA))
    day.tint = &camera->Add<platform::SceneTint>();
  // A visit's cameras see the same room by the same hour.
  for (std::string_view name : {MainPrefs::GAMEOBJECT_BABY_HOST_CAMERA, MainPrefs::GAMEOBJECT_BABY_GUEST_CAMERA})
    if (SceneObject* camera = engine.FindAny(name)) day.visitTints.emplace_back(&camera->Add<platform::SceneTint>());
}

// A soft disc on the floor under each piece of furniture: x, z of its
// centre and the disc's size along x and z, world units.
struct FloorShadow {
  const char* name;
  glm::vec2 centre;
  glm::vec2 size;
};
constexpr FloorShadow kFloorShadows[] = {
    {"Shadow_Bed", {-4.2f, 2.3f}, {2.3f, 1.7f}},        {"Shadow_Toy_Box", {4.6f, 3.3f}, {1.4f, 1.4f}},
    {"Shadow_Toy_Ball", {2.45f, -1.95f}, {0.6f, 0.6f}}, {"Shadow_Toy_Blocks", {1.68f, 2.38f}, {0.95f, 0.7f}},
    {"Shadow_Toy_Drum", {4.8f, -2.9f}, {0.75f, 0.75f}},
};

void BuildFloorShadows(Engine& engine) {
  SceneObject& holder = engine.CreateObject("Floor_Shadows");
  for (const FloorShadow& s : kFloorShadows) {
    // The renderer draws an object named "Shadow..." as a soft disc in its
    // local xy plane: turned about x, that plane is the floor.
    SceneObject& shadow = engine.CreateObject(s.name, &holder);
    shadow.transform().SetPosition({s.centre.x, kShadowHeight, s.centre.y});
    shadow.transform().SetLocalEulerAngles({90.0f, 0.0f, 0.0f});
    shadow.transform().SetLocalScale({s.size.x, s.size.y, 1.0f});
  }
}

// The badge "+N" with a coin, beside the coin count (Money_Text).
CoinPop& BuildCoinPop(Engine& engine) {
  SceneObject* money = engine.FindAny("Money_Text");
  SceneObject& pop = engine.CreateObject("Coin_Pop", money ? money->parent() : nullptr);
  auto& coinPop = pop.Add<CoinPop>();
  if (!money) return coinPop;
  const platform::UiRect& figure = *money->Get<platform::UiRect>();
  SceneObject& badge = engine.CreateObject("Coin_Pop_Badge", money->parent());
  auto& rect = badge.Add<platform::UiRect>();
  rect.anchor = figure.anchor;
  rect.pivot = {0.0f, 0.5f};
  rect.size = {150.0f, 40.0f};
  rect.SetAnchoredPosition(figure.anchoredPosition() + glm::vec2(70.0f, -figure.size.y / 2.0f));
  SceneObject& coin =
      UiImage(engine, "Coin_Pop_Coin", &badge, {0.0f, 0.5f}, {20.0f, 0.0f}, {36.0f, 36.0f}, kWhite, "icon_coin");
  auto& coinImage = *coin.Get<platform::Image>();
  coinImage.raycastTarget = false;  // never keeps a press from the room
  SceneObject& text = UiLabel(engine, "Coin_Pop_Text", &badge, {0.0f, 0.5f}, {95.0f, 0.0f}, {100.0f, 40.0f}, "+0", 28,
                              platform::TextAlign::MiddleLeft);
  auto& label = *text.Get<platform::Label>();
  label.color = art::palette::kCoinGold;
  label.bold = true;
  coinPop.badge = &badge;
  coinPop.label = &label;
  coinPop.coin = &coinImage;
  return coinPop;
}

void BuildCareAnswers(Engine& engine) {
  CoinPop& coinPop = BuildCoinPop(engine);
  SceneObject& answersObject = engine.CreateObject("Care_Answers");
  auto& audio = answersObject.Add<platform::AudioSource>();
  audio.playOnAwake = false;
  auto& answers = answersObject.Add<CareAnswers>();
  answers.audio = &audio;
  answers.coinPop = &coinPop;
  answers.layer = HudLayer::Of(engine);
  if (SceneObject* baby = engine.FindAny(MainPrefs::GAMEOBJECT_BABY)) answers.baby = baby->Get<MainBaby>();
  if (SceneObject* main = engine.FindAny(MainPrefs::GAMEOBJECT_MAIN)) answers.main = main->Get<care::Main>();
  for (int i = MainPrefs::PROGRESS_MILK; i <= MainPrefs::PROGRESS_SLEEP; ++i)
    if (SceneObject* bar = engine.FindAny(MainPrefs::Indexed(MainPrefs::GAMEOBJECT_PROGRESS, i)))
      if (auto* progress = bar->Get<care::Progress>()) answers.bars.emplace_back(progress);
}

// The forms ease in and out: a fade on the dimming root and one on every
// panel; a panel or root just hidden is drawn fading for as long as the ease.
void BuildFormEase(Engine& engine) {
  SceneObject* root = engine.FindAny(MainPrefs::GAMEOBJECT_FORM);
  SceneObject* controller = engine.FindAny(MainPrefs::GAMEOBJECT_MAIN);
  Forms* forms = controller ? controller->Get<Forms>() : nullptr;
  if (!root || !forms) return;
  auto& ease = root->Add<FormEase>();
  auto& dim = root->Add<platform::UiFade>();
  dim.outSeconds = ease.seconds;
  ease.dim = &dim;
  for (const auto& panel : forms->forms)
    if (SceneObject* p = panel.get()) {
      p->Add<platform::UiFade>().outSeconds = ease.seconds;
      ease.panels.emplace_back(p);
    }
}

}  // namespace

void BuildRoomFeedback(Engine& engine) {
  BuildWindow(engine);
  BuildFloorShadows(engine);
  BuildCareAnswers(engine);
  BuildFormEase(engine);
}

}  // namespace room
