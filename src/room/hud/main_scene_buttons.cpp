// The room's buttons, each a press target with its ClickEffectButtonAction:
//   - room buttons: icons held in front of the heads-up layer's camera
//     ("Hud_Camera", hud_layer.h), touched through the baby's touch ray
//     like the need bars above them;
//     the care actions in a row along the bottom, three forms on the right;
//   - form buttons: interface tiles inside the forms (a close button on
//     every form, the games, the rating, the invitation, the about page's
//     links and video button);
//   - the preview's OK and X, on a canvas under "Preview_Camera", so they
//     show exactly while the shop previews a look;
//   - "Icon_Name" beside the baby's name.
// The forms' canvas hangs under the room camera too: while the preview
// camera replaces the room camera, the shop form it came from is out of
// view, and "Preview_Button_X" brings it back.
#include <array>
#include <string>
#include <string_view>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "care/care_prefs.h"
#include "platform/physics/shapes3d.h"
#include "platform/ui/language.h"
#include "platform/ui/ui.h"
#include "publisher/extra_info_module.h"
#include "room/forms/forms.h"
#include "room/forms/tile_flow.h"
#include "room/hud/click_effect_button_action.h"
#include "room/hud/first_run_hint.h"
#include "room/hud/hud_layer.h"
#include "room/hud/pulse.h"
#include "room/main_prefs.h"
#include "room/scene/main_scene.h"
#include "room/scene/scene_parts.h"
#include "room/shop/daily_game_mark.h"
#include "room/views/hint.h"

namespace room {

using platform::Engine;
using platform::MeshKind;
using platform::SceneObject;
using namespace parts;

namespace {

// ---- Room buttons: camera-space layout (world units, camera looks along +z) ----
// At this distance a unit is about 312 reference pixels of a 720-pixel-high
// view (60 degrees of field of view), the same plane as the need bars.
constexpr float kButtonDistance = 2.0f;
constexpr float kButtonSize = 0.3f;
constexpr float kButtonDepth = 0.05f;  // the touch box's depth

struct RoomButton {
  std::string_view name;
  std::string_view icon;
  glm::vec2 position;  // camera-space x and y
};

constexpr std::array<RoomButton, 8> kRoomButtons{{
    {MainPrefs::BUTTON_MILK, "icon_milk", {-0.8f, -0.78f}},
    {MainPrefs::BUTTON_DIAPER, "icon_diaper", {-0.4f, -0.78f}},
    {MainPrefs::BUTTON_SLEEP, "icon_sleep", {0.0f, -0.78f}},
    {MainPrefs::BUTTON_FUN, "icon_games", {0.4f, -0.78f}},
    {MainPrefs::BUTTON_SHOP, "icon_shop", {0.8f, -0.78f}},
    {MainPrefs::BUTTON_DAILY, "icon_daily", {1.85f, 0.2f}},
    {MainPrefs::BUTTON_INVITATION, "icon_invite", {1.85f, -0.2f}},
    {MainPrefs::BUTTON_ABOUT, "icon_about", {1.85f, -0.6f}},
}};

void BuildRoomButtonRow(Engine& engine) {
  SceneObject* camera = engine.Find(HudLayer::kObjectName);
  SceneObject& holder = engine.CreateObject("Room_Buttons", camera);
  holder.transform().SetLocalPosition({0.0f, 0.0f, kButtonDistance});
  holder.transform().SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
  for (const RoomButton& b : kRoomButtons) {
    // A quad faces -z, toward the camera it hangs under.
    SceneObject& button = Solid(engine, std::string(b.name), &holder, {b.position.x, b.position.y, 0.0f},
                                {kButtonSize, kButtonSize, kButtonDepth}, MeshKind::Quad, kWhite, std::string(b.icon));
    auto* renderer = button.Get<platform::Renderer>();
    renderer->castShadow = false;
    renderer->sortingOrder = 10;
    button.Add<platform::BoxShape>().isTrigger = true;  // touched by rays, never pushes anything
    button.Add<ClickEffectButtonAction>();
  }
  // The shop button pulses when a care action finds its stock empty.
  if (SceneObject* shop = engine.FindAny(std::string("Room_Buttons/") + std::string(MainPrefs::BUTTON_SHOP)))
    if (SceneObject* hint = engine.FindAny("Hint"))
      if (auto* h = hint->Get<Hint>()) h->stockPulse = &shop->Add<Pulse>();
}

// ---- Form buttons (reference pixels; forms are 820 x 520) ----

const glm::vec4 kTile{1.0f, 0.86f, 0.62f, 1.0f};

// A labelled tile that presses like a room button.
SceneObject& Tile(Engine& engine, std::string_view name, SceneObject& parent, glm::vec2 anchor, glm::vec2 position,
                  glm::vec2 size, std::string caption, std::string sprite = {}, int fontSize = 28) {
  SceneObject& tile = UiImage(engine, std::string(name), &parent, anchor, position, size, kTile, std::move(sprite));
  UiLabel(engine, std::string(name) + "_Label", &tile, kCentre, {0.0f, 0.0f}, size, platform::Say(engine, caption),
          fontSize);
  MakeInterfacePress(tile);
  return tile;
}

// A game tile: the picture above, the caption below.
constexpr float kGameTileWidth = 165.0f;
constexpr float kGameTileStep = 180.0f;
SceneObject& GameTile(Engine& engine, SceneObject& panel, const std::string& name, float x, std::string caption,
                      std::string picture) {
  SceneObject& tile = UiImage(engine, name, &panel, kCentre, {x, 10.0f}, {kGameTileWidth, 250.0f}, kTile);
  UiImage(engine, name + "_Picture", &tile, kTop, {0.0f, -20.0f}, {kGameTileWidth - 20.0f, 135.0f}, kWhite,
          std::move(picture));
  UiLabel(engine, name + "_Label", &tile, kBottom, {0.0f, 20.0f}, {kGameTileWidth - 5.0f, 50.0f},
          platform::Say(engine, caption), 24);
  MakeInterfacePress(tile);
  return tile;
}

// A gold "x2" in the tile's corner, shown on the game of the day.
platform::Ref<SceneObject> DoubleCoinMark(Engine& engine, SceneObject& tile) {
  SceneObject& mark = UiImage(engine, tile.name() + "_Double", &tile, kTopRight, {-6.0f, -6.0f}, {70.0f, 40.0f},
                              {1.0f, 0.78f, 0.2f, 1.0f}, "form_panel");
  UiLabel(engine, tile.name() + "_Double_Text", &mark, kCentre, {0.0f, 0.0f}, {70.0f, 40.0f}, "×2", 26);
  mark.SetActive(false);
  return &mark;
}

void CloseButtons(Engine& engine) {
  for (int i = 0; i < MainPrefs::FORM_COUNT; ++i) {
    SceneObject* panel = engine.FindAny(FormName(i));
    if (!panel) continue;
    // 88 px of the 720 a landscape phone's 360 CSS px show: a fingertip's 44.
    SceneObject& close = UiImage(engine, std::string(MainPrefs::BUTTON_FORM_OK), panel, kTopRight, {-48.0f, -48.0f},
                                 {88.0f, 88.0f}, kWhite, "icon_close");
    MakeInterfacePress(close);
  }
}

void FillGamesForm(Engine& engine) {
  SceneObject* panel = engine.FindAny(FormName(MainPrefs::FORM_GAMES));
  if (!panel) return;
  // Scenes 2..4 by their game buttons, the jumper (scene 5) by a tile of its own.
  const auto game = [](int index) { return MainPrefs::Indexed(MainPrefs::BUTTON_GAMES, index); };
  // Four tiles a step apart, the outer ones clear of the panel's border.
  const auto at = [](int i) { return kGameTileStep * (static_cast<float>(i) - 1.5f); };
  // Each tile marked on the day its game pays double.
  auto& marks = panel->Add<DailyGameMark>();
  const auto mark = [&](SceneObject& tile, int dailyGame) {
    marks.marks.push_back(DoubleCoinMark(engine, tile));
    marks.games.push_back(dailyGame);
  };
  mark(GameTile(engine, *panel, game(2), at(0), "Space shooter", "game_shooter"), care::CarePrefs::GAME_PENGUIN);
  mark(GameTile(engine, *panel, game(3), at(1), "Soccer", "game_soccer"), care::CarePrefs::GAME_PING_PONG);
  mark(GameTile(engine, *panel, game(4), at(2), "Balloons", "game_minefield"), care::CarePrefs::GAME_PIG);
  mark(GameTile(engine, *panel, std::string(MainPrefs::BUTTON_JUMPER), at(3), "Pillar jumper", "game_jumper"),
       care::CarePrefs::GAME_PENGUIN);
}

void FillRatingForm(Engine& engine) {
  SceneObject* panel = engine.FindAny(FormName(MainPrefs::FORM_RATING));
  if (!panel) return;
  UiLabel(engine, "Rating_Caption", panel, kCentre, {0.0f, 60.0f}, {700.0f, 80.0f},
          platform::Say(engine, "Do you enjoy looking after your baby?\nTell us with a rating!"), 30);
  Tile(engine, MainPrefs::BUTTON_RATE, *panel, kCentre, {0.0f, -90.0f}, {300.0f, 88.0f}, "Rate ★★★★★");
}

void FillInviteForm(Engine& engine) {
  SceneObject* panel = engine.FindAny(FormName(MainPrefs::FORM_INVITE));
  if (!panel) return;
  UiLabel(engine, "Invite_Caption", panel, kCentre, {0.0f, 100.0f}, {720.0f, 80.0f},
          platform::Say(engine, "Visit a friend's baby on the same network:\nhost a visit here, or join theirs."), 28);
  Tile(engine, MainPrefs::BUTTON_ENTER_ADRESS, *panel, kCentre, {0.0f, -10.0f}, {420.0f, 88.0f}, "Enter address");
  Tile(engine, MainPrefs::BUTTON_INVITE_OK, *panel, kCentre, {0.0f, -130.0f}, {220.0f, 88.0f}, "OK");
}

void FillAboutForm(Engine& engine) {
  SceneObject* panel = engine.FindAny(FormName(MainPrefs::FORM_ABOUT));
  if (!panel) return;
  UiLabel(engine, "About_Caption", panel, kTop, {0.0f, -110.0f}, {720.0f, 60.0f},
          platform::Say(engine, "babycare: feed, change, rock and play with your baby."), 26);
  // Every tile says what it does: on this device most of them would leave
  // the game for a page, so the note under the tiles tells where. The two
  // badges are promotions of other games, done with once used (they go).
  SceneObject& note = UiLabel(engine, "About_Note", panel, kBottom, {0.0f, 40.0f}, {760.0f, 56.0f}, "", 24);
  const platform::Ref<platform::Label> noteText(note.Get<platform::Label>());
  struct Link {
    std::string_view name;
    const char* caption;
    const char* note;
    bool privacy;  // opens the privacy panel
  };
  constexpr std::array<Link, 7> links{{
      {MainPrefs::BUTTON_ABOUT_GAMES, "More games", "More games: on a phone this opens the publisher's game list.",
       false},
      {MainPrefs::BUTTON_ABOUT_GOOGLE_PLUS, "Community", "Community: on a phone this opens the players' page.", false},
      {MainPrefs::BUTTON_EULA, "Terms of use", "Terms of use: what the game keeps and shares.", true},
      {MainPrefs::BUTTON_RECORDING, "Recording", "Recording: screen recording is not offered on this device.", false},
      {MainPrefs::BUTTON_BADGE_CAT, "New: Cat game",
       "Cat game: its store page opens on a phone; the promotion is done.", false},
      {MainPrefs::BUTTON_BADGE_BABY, "New: Baby game",
       "Baby game: its store page opens on a phone; the promotion is done.", false},
      {MainPrefs::BUTTON_VIDEO, "Videos", "Videos: when coins run short, the shop offers one that pays 50.", false},
  }};
  platform::Engine* owner = &engine;
  // Four to a row; a badge that goes hands its place to the tiles after it.
  auto& flow = panel->Add<TileFlow>();
  flow.first = {-285.0f, 10.0f};
  flow.step = {190.0f, -120.0f};
  flow.columns = 4;
  for (std::size_t i = 0; i < links.size(); ++i) {
    SceneObject& tile =
        Tile(engine, links[i].name, *panel, kCentre, {0.0f, 0.0f}, {170.0f, 88.0f}, links[i].caption, {}, 24);
    flow.tiles.emplace_back(&tile);
    tile.Get<platform::Button>()->AddClickHandler([noteText, owner, link = links[i]] {
      if (platform::Label* label = noteText.get()) label->text = platform::Say(*owner, link.note);
      if (link.privacy) publisher::ExtraInfoModule::ShowExtraInfoPanel(*owner);
    });
  }
  flow.Arrange();
}

void FillExitForm(Engine& engine) {
  SceneObject* panel = engine.FindAny(FormName(MainPrefs::FORM_EXIT_GAME));
  if (!panel) return;
  Tile(engine, MainPrefs::BUTTON_FORM_GAME_EXIT, *panel, kCentre, {0.0f, -40.0f}, {260.0f, 88.0f}, "Exit");
}

// ---- The preview's buttons ----

void BuildPreviewButtons(Engine& engine) {
  SceneObject* camera = engine.FindAny("Preview_Camera");
  if (!camera) return;
  SceneObject& canvas = engine.CreateObject("Preview_Canvas", camera);
  canvas.Add<platform::UiCanvas>().sortOrder = 10;
  UiLabel(engine, "Preview_Caption", &canvas, kTop, {0.0f, -110.0f}, {800.0f, 50.0f},
          platform::Say(engine, "Keep this look?"), 34);
  Tile(engine, MainPrefs::BUTTON_PREVIEW_OK, canvas, kBottom, {-140.0f, 110.0f}, {200.0f, 88.0f}, "OK");
  Tile(engine, MainPrefs::BUTTON_PREVIEW_X, canvas, kBottom, {140.0f, 110.0f}, {200.0f, 88.0f}, "X");
}

void BuildNameButton(Engine& engine) {
  SceneObject* name = engine.Find("Name_Text");
  if (!name || !name->parent()) return;
  // A fingertip's target (88 px: 44 CSS px on a landscape phone) around the
  // small pencil; the pencil itself takes no presses.
  SceneObject& target = UiImage(engine, std::string(MainPrefs::BUTTON_NAME), name->parent(), kTop, {160.0f, -46.0f},
                                {88.0f, 88.0f}, {1.0f, 1.0f, 1.0f, 0.0f});
  SceneObject& pencil = UiImage(engine, std::string(MainPrefs::BUTTON_NAME) + "_Pencil", &target, kCentre, {0.0f, 0.0f},
                                {40.0f, 40.0f}, kWhite, "icon_name");
  pencil.Get<platform::Image>()->raycastTarget = false;
  MakeInterfacePress(target);
}

// ---- The first-run hint ----

// A finger pointing down at the button of the step, beside the room
// buttons, and a card with the step's line and "Skip" above the button row.
void BuildFirstRunHint(Engine& engine) {
  SceneObject* holder = engine.FindAny("Room_Buttons");
  SceneObject* canvas = engine.FindAny("Care_Canvas");
  if (!holder || !canvas) return;
  SceneObject& hintObject = engine.CreateObject("First_Run_Hint");
  auto& hint = hintObject.Add<FirstRunHint>();
  const std::array<std::string_view, FirstRunHint::kSteps> targets{MainPrefs::BUTTON_MILK, MainPrefs::BUTTON_DIAPER,
                                                                   MainPrefs::BUTTON_FUN};
  for (std::size_t i = 0; i < targets.size(); ++i)
    if (SceneObject* button = holder->FindChild(targets[i])) hint.targets[i] = button->Get<ClickEffectButtonAction>();
  SceneObject& finger = Solid(engine, "First_Run_Finger", holder, {0.0f, 0.0f, 0.0f}, {0.2f, 0.2f, 0.01f},
                              MeshKind::Quad, kWhite, "hint_finger");
  finger.transform().SetLocalEulerAngles({0.0f, 0.0f, 180.0f});  // the picture points up
  finger.Get<platform::Renderer>()->castShadow = false;
  finger.Get<platform::Renderer>()->sortingOrder = 12;
  hint.pointer = &finger;
  SceneObject& card = UiImage(engine, "First_Run_Card", canvas, {0.5f, 0.0f}, {-200.0f, 250.0f}, {720.0f, 64.0f},
                              {1.0f, 0.98f, 0.94f, 0.92f});
  SceneObject& line = UiLabel(engine, "First_Run_Text", &card, {0.0f, 0.5f}, {16.0f, 0.0f}, {560.0f, 60.0f}, "", 26,
                              platform::TextAlign::MiddleLeft);
  hint.text = line.Get<platform::Label>();
  // Only "Skip" takes a press: a touch beside it still reaches the room.
  card.Get<platform::Image>()->raycastTarget = false;
  const platform::Ref<FirstRunHint> self(&hint);
  SceneObject& skip =
      Tile(engine, "First_Run_Skip", card, {1.0f, 0.5f}, {-8.0f, 0.0f}, {120.0f, 48.0f}, "Skip", {}, 24);
  skip.Get<platform::Button>()->AddClickHandler([self] {
    if (self) self->Skip();
  });
  hint.card = &card;
  hint.roomCamera = engine.FindAny(MainPrefs::GAMEOBJECT_MAIN_CAMERA);
  if (SceneObject* main = engine.FindAny(MainPrefs::GAMEOBJECT_MAIN)) hint.forms = main->Get<Forms>();
}

}  // namespace

void BuildRoomButtons(Engine& engine) {
  BuildRoomButtonRow(engine);
  BuildFirstRunHint(engine);
  CloseButtons(engine);
  FillGamesForm(engine);
  FillRatingForm(engine);
  FillInviteForm(engine);
  FillAboutForm(engine);
  FillExitForm(engine);
  BuildPreviewButtons(engine);
  BuildNameButton(engine);
}

}  // namespace room
