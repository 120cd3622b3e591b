/*
 * Builds the soccer table from code: BuildSoccerScene turns on 3D physics, adds the Chinese texts
 * and then runs one builder per area of the scene. The builders hand nothing to each other
 * directly; they meet through the object names in PrefsSoccer and the table constants of the
 * header, so a change to kTableTop or kGoalX moves walls, goal zones, ball limits and labels
 * together. Order counts: the texts are added before the captions ask for them, and the camera
 * must stand before BuildMenus, which looks it up by name. Paddles, ball and SoccerPictureNames
 * draw on one shared set of picture lists.
 */
#include "games/soccer/soccer_scene.h"

#include <algorithm>
#include <string>
#include <utility>

#include "games/soccer/animation_ball.h"
#include "games/soccer/prefs_soccer.h"
#include "games/soccer/soccer_menus.h"
#include "games/soccer/soccer_players.h"
#include "platform/media/audio.h"
#include "platform/media/camera.h"
#include "platform/media/rendering.h"
#include "platform/physics/physics3d.h"
#include "platform/physics/shapes3d.h"
#include "platform/scene/scene_kit.h"
#include "platform/ui/language.h"
#include "platform/ui/ui.h"

namespace soccer {

using platform::Engine;
using platform::Ref;
using platform::SceneObject;

namespace {

const platform::AudioClip kBounce{"soccer_bounce", 0.15};
const platform::AudioClip kCrowd{"goal_crowd", 2.5};
const platform::AudioClip kWhistle{"soccer_whistle", 0.9};
const platform::AudioClip kClick{"button_click", 0.15};

const glm::vec4 kWhite{1.0f};
constexpr float kShapeDepth = 2.0f;  // along z, around the ball's depth
constexpr float kFormZ = -5.0f;
constexpr float kPressSeconds = 0.4f;  // a menu button's press effect

// The player's kick cycle ends on reaching the last index, so 5 names show pictures 0 to 3, which
// takes about 4 / 22 = 0.18 s at KICK_FPS.
struct PictureLists {
  std::vector<std::string> kickLeft = platform::NumberedNames("soccer_kick_left_", 5);
  std::vector<std::string> kickRight = platform::NumberedNames("soccer_kick_right_", 5);
  std::vector<std::string> hit = platform::NumberedNames("soccer_hit_", 9);
};
// The lists are built on the first call and live until the program ends, so the reference stays
// valid; components still take their own copy of a list.
const PictureLists& Lists() {
  static const PictureLists lists;
  return lists;
}

using platform::AddBox;
using platform::AddSprite;

// With a parent, `at` and `scale` are in the parent's space and are stretched by its scale; the
// wall pictures in BuildPitch depend on that.
SceneObject& Thing(Engine& engine, std::string_view name, glm::vec3 at, glm::vec3 scale = glm::vec3(1.0f),
                   SceneObject* parent = nullptr) {
  return platform::PlaceObject(engine, {.name = std::string(name), .parent = parent, .at = at, .scale = scale});
}

// The default order 0 suits labels on the table. A text on the options form must pass
// kFormTextOrder, or the panel at order 6 covers it.
platform::Text3D& Caption(Engine& engine, std::string_view name, SceneObject* parent, glm::vec3 at, std::string text,
                          float size, glm::vec4 color = kWhite, int order = 0) {
  return platform::CreateCaption(engine, {.name = std::string(name),
                                          .parent = parent,
                                          .at = at,
                                          .text = std::move(text),
                                          .size = size,
                                          .color = color,
                                          .order = order});
}

// Draw orders of the options form: its panel covers everything on the
// table, the start button and its caption included (the back key opens the
// form before the first start too), and its own buttons and texts lie on it.
constexpr int kFormPanelOrder = 6;   // over the goal banner (5) too
constexpr int kFormButtonOrder = 7;  // their captions one above
constexpr int kFormTextOrder = 8;

// A menu button with the press effect; its caption is shown as given.
void MenuButton(Engine& engine, std::string_view name, SceneObject* parent, glm::vec3 at, glm::vec3 rest,
                std::string caption, glm::vec4 color, int order = -2) {
  // At the default order -2 the caption gets -1, so both lie under the form's panel at 6; the
  // form's own buttons pass 7 and their captions get 8. The speed set afterwards follows the
  // longer side: a button 4.0 wide gets 4.0 / 0.4 = 10, one 1.2 wide gets 3.
  auto& press = platform::CreateWorldButton<SoccerClickEffectButtonAction>(engine, {.name = std::string(name),
                                                                                    .parent = parent,
                                                                                    .at = at,
                                                                                    .size = rest,
                                                                                    .picture = "soccer_button",
                                                                                    .order = order,
                                                                                    .color = color,
                                                                                    .caption = std::move(caption),
                                                                                    .captionOrder = order + 1});
  // A press grows back in kPressSeconds, whatever the button's stretch.
  press.mScaleSpeed = std::max(rest.x, rest.y) / kPressSeconds;
}

// The table's own texts are Chinese; the English is the key.
void AddSoccerTexts(Engine& engine) {
  // Each key must match the string given to Say letter for letter. The "II" on the options button
  // and the starting "0" of the scores are passed as they are and need no entry.
  engine.Use<platform::Language>().AddTable("zh", {
                                                      {"START", "开始"},
                                                      {"PAUSE", "暂停"},
                                                      {"RESUME", "继续"},
                                                      {"NEW GAME", "重新开始"},
                                                      {"TO THE ROOM", "返回页面"},
                                                      {"YOU", "你"},
                                                      {"COMPUTER", "电脑"},
                                                      {"COINS WON", "赢得金币"},
                                                      {"Loading...", "加载中..."},
                                                  });
}

// FormOptions is not complete when this returns: its `loading` reference is set at the end of
// BuildMenus, once the cover exists. That step finds this object by the name MAIN_CAMERA, so the
// name and the early build belong together.
void BuildCamera(Engine& engine) {
  SceneObject& cam = platform::CreateCamera(engine, {.name = std::string(PrefsSoccer::MAIN_CAMERA),
                                                     .at = {0.0f, kTableCentreY, -20.0f},
                                                     .fieldOfView = 40.0f,
                                                     .background = {0.05f, 0.18f, 0.08f, 1.0f}})
                         .object();
  cam.Add<platform::AudioSource>();
  cam.Add<SoccerOrientation>();
  cam.Add<SoccerRayCast>().clickAudio = kClick;
  cam.Add<FormOptions>();  // starts before the ball: the ball's pause comes last
}

// Two boxes here serve the steering ray that starts at the camera's z = -20: the large plane at z
// = 1 and, nearer to the camera, COLLIDER_RIGHT at z = -2, which spans x = 2 to 14 (8 plus or
// minus 6). It has to stay in front of the plane, or the plane would take the touches on the
// computer's side and the paddle would follow them.
void BuildPitch(Engine& engine) {
  // 4.6 - (-2.5) = 7.1. Centred on kTableCentreY = 1.05, a picture of this height ends exactly at
  // the two inner wall faces.
  const float height = kTableTop - kTableBottom;
  AddSprite(Thing(engine, "Pitch Picture", {0.0f, kTableCentreY, 0.6f}, {2.0f * kGoalX + 2.0f, height, 1.0f}),
            "soccer_pitch", -20);
  // The steering ray lands on this plane behind the whole table.
  AddBox(Thing(engine, "Pitch", {0.0f, kTableCentreY, 1.0f}), {60.0f, 40.0f, 0.2f}, true);
  // Walls: 2 units thick, far more than a ball step.
  for (const auto& [name, y] : {std::pair{"Wall Up", kTableTop + 1.0f}, std::pair{"Wall Down", kTableBottom - 1.0f}}) {
    // The centre lies 1 unit outside the face and the wall is 2 high, so the upper wall covers y =
    // 4.6 to 6.6 and the lower one -4.5 to -2.5. If the height changes, the offset of 1.0 must
    // stay half of it, or the inner face leaves kTableTop or kTableBottom.
    SceneObject& wall = Thing(engine, name, {0.0f, y, AnimationBall::kDepth}, {2.0f * kGoalX + 6.0f, 2.0f, 1.0f});
    AddBox(wall, {1.0f, 1.0f, kShapeDepth}, false);
    // The picture shows the inner 0.5 units of the wall.
    const float face = y > kTableCentreY ? -0.375f : 0.375f;
    // The picture is a child of a wall scaled by 2 in y: for the upper wall -0.375 becomes -0.75
    // and 0.25 becomes 0.5, so it covers y = 4.6 to 5.1, starting at the inner face.
    AddSprite(Thing(engine, std::string(name) + " Picture", {0.0f, face, 0.0f}, {1.0f, 0.25f, 1.0f}, &wall),
              "soccer_wall", -15);
  }
  // Three goal zones at each end, stacked in y: down, middle, up.
  const float third = height / 3.0f;
  // `side` is the sign of x and `row` counts from the bottom, so the name and the row of an entry
  // must agree.
  const struct {
    std::string_view name;
    float side, row;
  } zones[] = {
      {PrefsSoccer::COLLIDER_LEFT_DOWN_GOAL, -1.0f, 0.0f}, {PrefsSoccer::COLLIDER_LEFT_GOAL, -1.0f, 1.0f},
      {PrefsSoccer::COLLIDER_LEFT_UP_GOAL, -1.0f, 2.0f},   {PrefsSoccer::COLLIDER_RIGHT_DOWN_GOAL, 1.0f, 0.0f},
      {PrefsSoccer::COLLIDER_RIGHT_GOAL, 1.0f, 1.0f},      {PrefsSoccer::COLLIDER_RIGHT_UP_GOAL, 1.0f, 2.0f},
  };
  for (const auto& z : zones) {
    // Each zone is 7.1 / 3 = 2.37 high with its centre half a zone above its lower edge: rows 0, 1
    // and 2 lie at y = -1.32, 1.05 and 3.42. They meet without gaps from wall to wall. In x a zone
    // reaches from 9 to 11, starting at kGoalX.
    SceneObject& zone =
        Thing(engine, z.name, {z.side * (kGoalX + 1.0f), kTableBottom + third * (z.row + 0.5f), AnimationBall::kDepth});
    AddBox(zone, {2.0f, third, kShapeDepth}, true);
  }
  for (float side : {-1.0f, 1.0f})
    AddSprite(Thing(engine, side < 0 ? "Goal Left" : "Goal Right", {side * (kGoalX + 0.6f), kTableCentreY, 0.3f},
                    {1.2f, height, 1.0f}),
              "soccer_goal", -14);
  // The computer's half catches touches: steering only from the player's side.
  AddBox(Thing(engine, PrefsSoccer::COLLIDER_RIGHT, {8.0f, kTableCentreY, -2.0f}), {12.0f, 16.0f, 0.2f}, true);
}

// A paddle is 2.2 high, so at MAX_Y = 3.22 its top is at 4.32 and at MIN_Y = -1.12 its bottom is
// at -2.22. That leaves 0.28 to either wall, enough for a key step of 0.1 past the limit. A taller
// paddle needs tighter limits.
void BuildPaddles(Engine& engine) {
  // The shape reaches 0.6 units towards the goal: deeper than a ball step.
  SceneObject& left =
      Thing(engine, PrefsSoccer::PLAYER_LEFT, {-kPaddleX, kTableCentreY, AnimationBall::kDepth}, {0.9f, 2.2f, 1.0f});
  AddSprite(left, Lists().kickLeft.front(), -8);
  AddBox(left, {1.0f, 1.0f, kShapeDepth}, false);
  // Replaces the five empty names the component starts with. The sprite above already shows the
  // first picture, the one an ended kick returns to.
  left.Add<AnimationPlayerLeft>().textures = Lists().kickLeft;

  SceneObject& right =
      Thing(engine, PrefsSoccer::PLAYER_RIGHT, {kPaddleX, kTableCentreY, AnimationBall::kDepth}, {0.9f, 2.2f, 1.0f});
  AddSprite(right, Lists().kickRight.front(), -8);
  AddBox(right, {1.0f, 1.0f, kShapeDepth}, false);
  right.Add<AnimationPlayerRight>().textures = Lists().kickRight;
}

void BuildBall(Engine& engine) {
  // The hit effect is made before the ball because the ball keeps a reference to it. It is a
  // template, a pattern for the effect and not an object on the table.
  SceneObject& hit =
      platform::PlaceObject(engine, {.name = "Ball Hit", .scale = {1.4f, 1.4f, 1.0f}, .asTemplate = true});
  AddSprite(hit, Lists().hit.front(), -5);
  hit.Add<AnimationBallHit>().textures = Lists().hit;

  SceneObject& ball = Thing(engine, PrefsSoccer::BALL, AnimationBall::kServeAt, {0.6f, 0.6f, 0.6f});
  AddSprite(ball, "soccer_ball", -6);
  ball.Add<platform::SphereShape>().radius = 0.5f;
  ball.Add<platform::AudioSource>();
  auto& b = ball.Add<AnimationBall>();
  b.ballHit = Ref<SceneObject>(&hit);
  b.audioHit = kBounce;
  b.audioGooalFans = kCrowd;
  b.audioLose = kWhistle;
  // These limits are wider than the playing area: x from -12 to 12 and y from -3.5 to 5.6. The
  // goal zones end at x = 11, so a ball inside one is still within the limits. The faces of the
  // walls are given separately as floorY and ceilingY.
  b.tableMin = {-(kGoalX + 3.0f), kTableBottom - 1.0f};
  b.tableMax = {kGoalX + 3.0f, kTableTop + 1.0f};
  b.floorY = kTableBottom;
  b.ceilingY = kTableTop;

  // Order 5 puts the banner over the ball and paddles but under the form's panel at 6, so a form
  // opened during a celebration still covers it.
  SceneObject& banner = Thing(engine, kGoalBanner, {0.0f, kTableCentreY, 0.0f}, {9.0f, 2.6f, 1.0f});
  AddSprite(banner, "soccer_goal_banner", 5);
  banner.Add<AnimationGOOOOAL>();
}

void BuildLabels(Engine& engine) {
  const glm::vec4 gold{1.0f, 0.85f, 0.3f, 1.0f};
  // The two scores carry names from PrefsSoccer, while the labels beside them have plain names of
  // their own. At y = 4.6 + 2.3 = 6.9 they are centred above the upper wall, which ends at 6.6.
  Caption(engine, PrefsSoccer::TEXT_SCORE_LEFT, nullptr, {-3.0f, kTableTop + 2.3f, -1.0f}, "0", 1.2f, gold);
  Caption(engine, PrefsSoccer::TEXT_SCORE_RIGHT, nullptr, {3.0f, kTableTop + 2.3f, -1.0f}, "0", 1.2f, gold);
  // Whose score is whose: the player's paddle is the left one.
  Caption(engine, "Score Left Label", nullptr, {-5.2f, kTableTop + 2.3f, -1.0f}, platform::Say(engine, "YOU"), 0.5f);
  Caption(engine, "Score Right Label", nullptr, {5.6f, kTableTop + 2.3f, -1.0f}, platform::Say(engine, "COMPUTER"),
          0.5f);
}

void BuildMenus(Engine& engine) {
  const glm::vec4 green{0.25f, 0.8f, 0.4f, 1.0f}, blue{0.3f, 0.55f, 1.0f, 1.0f}, orange{1.0f, 0.6f, 0.2f, 1.0f};
  // These two buttons have no parent, so their places are in world units and they do not depend on
  // the form. The start button's z of -4 keeps it behind the form at -5.
  MenuButton(engine, PrefsSoccer::BUTTON_START, nullptr, {0.0f, kTableCentreY, -4.0f}, {4.0f, 1.3f, 1.0f},
             platform::Say(engine, "START"), green);
  MenuButton(engine, PrefsSoccer::BUTTON_OPTIONS, nullptr, {9.0f, kTableTop + 1.8f, -3.0f}, {1.2f, 1.2f, 1.0f}, "II",
             blue);

  // Everything created with &form as parent is placed relative to it: the resume button at 0.2
  // stands at y = 1.25 in the world. The small negative z values bring texts and buttons in front
  // of the panel, towards the camera. The panel is 7 high, so children must stay within 3.5 of its
  // centre; the lowest button ends at -3.1.
  SceneObject& form = platform::CreatePanelForm(
      engine, {.form = {.name = std::string(PrefsSoccer::FORM_OPTIONS), .at = {0.0f, kTableCentreY, kFormZ}},
               .panelName = "Form Options Panel",
               .panel = "soccer_panel",
               .panelSize = {8.0f, 7.0f},
               .order = kFormPanelOrder});
  Caption(engine, "Form Options Title", &form, {0.0f, 2.6f, -0.05f}, platform::Say(engine, "PAUSE"), 0.9f, kWhite,
          kFormTextOrder);
  Caption(engine, "Coin Label", &form, {-1.0f, 1.5f, -0.05f}, platform::Say(engine, "COINS WON"), 0.5f, kWhite,
          kFormTextOrder);
  Caption(engine, PrefsSoccer::COIN_TEXT, &form, {1.6f, 1.5f, -0.05f}, "0", 0.8f, {1.0f, 0.85f, 0.3f, 1.0f},
          kFormTextOrder);
  MenuButton(engine, PrefsSoccer::BUTTON_RESUME, &form, {0.0f, 0.2f, -0.1f}, {4.0f, 1.0f, 1.0f},
             platform::Say(engine, "RESUME"), green, kFormButtonOrder);
  MenuButton(engine, PrefsSoccer::BUTTON_REFRESH, &form, {0.0f, -1.2f, -0.1f}, {4.0f, 1.0f, 1.0f},
             platform::Say(engine, "NEW GAME"), orange, kFormButtonOrder);
  MenuButton(engine, PrefsSoccer::BUTTON_HOME, &form, {0.0f, -2.6f, -0.1f}, {4.0f, 1.0f, 1.0f},
             platform::Say(engine, "TO THE ROOM"), blue, kFormButtonOrder);

  SceneObject& hud = engine.CreateObject("hud");
  hud.Add<platform::UiCanvas>();
  SceneObject& loading = platform::CreateScreenCover(engine, {.name = std::string(kLoadingObject),
                                                              .parent = &hud,
                                                              .labelName = "Loading_Text",
                                                              .text = platform::Say(engine, "Loading...")});
  // This completes the FormOptions added in BuildCamera. It relies on the camera object being
  // there already under this name and carrying that component.
  engine.Find(PrefsSoccer::MAIN_CAMERA)->Get<FormOptions>()->loading = Ref<SceneObject>(&loading);
}

}  // namespace

// Needs no engine, so it can be called without building the scene. It gives 5 + 5 + 9 numbered
// names and 7 single ones, 26 in all. The single names repeat the literals used by the builders,
// so a new picture has to be added here as well.
std::vector<std::string> SoccerPictureNames() {
  std::vector<std::string> names;
  for (const auto* list : {&Lists().kickLeft, &Lists().kickRight, &Lists().hit})
    names.insert(names.end(), list->begin(), list->end());
  for (const char* name : {"soccer_pitch", "soccer_wall", "soccer_goal", "soccer_ball", "soccer_goal_banner",
                           "soccer_button", "soccer_panel"})
    names.emplace_back(name);
  return names;
}

void BuildSoccerScene(Engine& engine) {
  engine.Use<platform::Physics3D>();
  AddSoccerTexts(engine);
  BuildCamera(engine);  // FormOptions starts before the ball
  BuildPitch(engine);
  BuildPaddles(engine);
  BuildBall(engine);
  BuildLabels(engine);
  BuildMenus(engine);
}

}  // namespace soccer
