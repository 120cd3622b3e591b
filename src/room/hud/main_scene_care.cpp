// Groups of the room scene that carry the care core: the controller "Main",
// the need bars with the experience bar, and the household labels.
//
// The bars are world objects held in front of the heads-up layer's camera
// ("Hud_Camera", built before these groups; see hud_layer.h), so they stay
// active, in view and under the touch ray whatever the room camera does;
// without that camera they stand at the root. The household figures are interface labels on a canvas of their own.
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "care/bar_display.h"
#include "care/expiriance.h"
#include "care/main.h"
#include "care/progress.h"
#include "care/time_span_algorithm.h"
#include "platform/media/rendering.h"
#include "platform/physics/shapes3d.h"
#include "platform/ui/language.h"
#include "platform/ui/ui.h"
#include "room/forms/forms.h"
#include "room/hud/hud_layer.h"
#include "room/hud/pulse.h"
#include "room/main_prefs.h"
#include "room/scene/main_scene.h"

namespace room {

using platform::Engine;
using platform::SceneObject;

namespace {

// ---- Bars: camera-space layout (world units, camera looks along +z) ----
constexpr float kBarDistance = 2.0f;    // in front of the camera
constexpr float kBarRowY = 0.95f;       // centre height of the bar pictures
constexpr float kBarSize = 0.3f;        // need bar pictures are square
constexpr float kBarSpacing = 0.4f;     // centre to centre
constexpr float kFirstBarX = -1.75f;    // the milk bar, leftmost
constexpr float kTextBelow = 0.24f;     // number text under its picture
constexpr float kTextSize = 0.09f;      // Text3D line height
constexpr float kOutlineOffset = 0.006f;
constexpr glm::vec2 kExpBarSize{0.7f, 0.22f};
constexpr float kExpBarX = 1.55f;
constexpr int kBarPictures = 21;  // one per 5 points, 0..100

// Picture name stem of each bar, in MainPrefs::PROGRESS_* order (and the
// experience bar last).
constexpr std::string_view kBarStems[] = {"milk", "diaper", "fun", "sleep", "exp"};

// "progress_<stem>_00" .. "progress_<stem>_20".
std::vector<std::string> BarPictures(std::string_view stem) {
  std::vector<std::string> names;
  for (int i = 0; i < kBarPictures; ++i) {
    std::string number = std::to_string(i);
    if (number.size() < 2) number.insert(0, "0");
    names.push_back("progress_" + std::string(stem) + "_" + number);
  }
  return names;
}

SceneObject& BarHolder(Engine& engine) {
  SceneObject& holder = engine.CreateObject("Care_Bars", engine.Find(HudLayer::kObjectName));
  holder.transform().SetLocalPosition({0.0f, 0.0f, kBarDistance});
  holder.transform().SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
  return holder;
}

SceneObject& BarPicture(Engine& engine, SceneObject& holder, const std::string& name, glm::vec3 position, glm::vec2 size,
                        std::string_view firstPicture) {
  SceneObject& bar = engine.CreateObject(name, &holder);
  bar.transform().SetLocalPosition(position);
  bar.transform().SetLocalScale({size.x, size.y, 1.0f});
  auto& renderer = bar.Add<platform::Renderer>();
  renderer.mesh = platform::MeshKind::Quad;
  renderer.material.mainTexture = std::string(firstPicture);
  renderer.castShadow = false;
  renderer.sortingOrder = 10;
  return bar;
}

platform::Text3D& WorldText(SceneObject& object, glm::vec4 color) {
  auto& text = object.Add<platform::Text3D>();
  text.text = "0" + std::string(MainPrefs::PROGRESS_PERCENT);
  text.color = color;
  text.characterSize = kTextSize;
  text.anchor = platform::TextAlign::MiddleCenter;
  return text;
}

// The number text "<bar>_Text" (white, touchable) with its four dark
// outline copies "<bar>_Text_Contour_0".."_3" as children, offset to the four
// diagonals just behind it, so they spin and narrow with it. Returns them
// for the bar.
care::BarTexts BarTexts(Engine& engine, SceneObject& holder, const std::string& barName, glm::vec3 position) {
  care::BarTexts texts;
  SceneObject& text = engine.CreateObject(MainPrefs::ProgressText(barName), &holder);
  texts.text = &text;
  text.transform().SetLocalPosition(position);
  WorldText(text, glm::vec4(1.0f));
  auto& touch = text.Add<platform::BoxShape>();
  touch.size = {0.3f, 0.12f, 0.02f};
  touch.isTrigger = true;  // touched by rays, never pushes anything
  const glm::vec2 diagonals[] = {{-1, 1}, {1, 1}, {1, -1}, {-1, -1}};
  for (int j = 0; j < care::kBarOutlineCount; ++j) {
    SceneObject& outline = engine.CreateObject(MainPrefs::ProgressContour(barName, j), &text);
    outline.transform().SetLocalPosition({diagonals[j].x * kOutlineOffset, diagonals[j].y * kOutlineOffset, 0.001f});
    WorldText(outline, glm::vec4(0.1f, 0.1f, 0.15f, 1.0f));
    texts.contours.emplace_back(&outline);
  }
  return texts;
}

// Hands a bar its texts.
template <class Bar>
void HandTexts(Bar& bar, care::BarTexts texts) {
  bar.progressText = texts.text;
  bar.progressTextContour = std::move(texts.contours);
}

// The need bar `index` with the household partners on "Main"; the builder
// of the bars hands it the experience bar once that is made.
care::Progress& NeedBar(Engine& engine, SceneObject& holder, int index) {
  const std::string name = MainPrefs::Indexed(MainPrefs::GAMEOBJECT_PROGRESS, index);
  const glm::vec3 position{kFirstBarX + kBarSpacing * static_cast<float>(index), kBarRowY, 0.0f};
  std::vector<std::string> pictures = BarPictures(kBarStems[index]);
  SceneObject& bar = BarPicture(engine, holder, name, position, glm::vec2(kBarSize), pictures.front());
  auto& progress = bar.Add<care::Progress>();
  progress.progressBar = std::move(pictures);
  if (SceneObject* mainObject = engine.Find(MainPrefs::GAMEOBJECT_MAIN)) {
    progress.span = mainObject->Get<care::TimeSpanAlgorithm>();
    progress.main = mainObject->Get<care::Main>();
  }
  bar.Add<Pulse>().whileLow = &progress;  // a low bar throbs, so slow decay is seen
  HandTexts(progress, BarTexts(engine, holder, name, position - glm::vec3(0.0f, kTextBelow, 0.0f)));
  return progress;
}

// The experience bar: its level-up opens the level-up form of "Main".
care::Expiriance& ExperienceBar(Engine& engine, SceneObject& holder) {
  const std::string name(MainPrefs::GAMEOBJECT_EXPIRIANCE);
  const glm::vec3 position{kExpBarX, kBarRowY, 0.0f};
  std::vector<std::string> pictures = BarPictures(kBarStems[MainPrefs::PROGRESS_EXP]);
  SceneObject& bar = BarPicture(engine, holder, name, position, kExpBarSize, pictures.front());
  auto& expiriance = bar.Add<care::Expiriance>();
  expiriance.progressBar = std::move(pictures);
  if (SceneObject* mainObject = engine.Find(MainPrefs::GAMEOBJECT_MAIN)) {
    expiriance.main = mainObject->Get<care::Main>();
    expiriance.onLevelUp = [forms = platform::Ref<Forms>(mainObject->Get<Forms>())] {
      if (Forms* f = forms.get()) (void)f->ShowForm(MainPrefs::FORM_LEVELUP);
    };
  }
  const glm::vec3 textPosition = position - glm::vec3(0.0f, kExpBarSize.y / 2.0f + 0.07f, 0.0f);
  HandTexts(expiriance, BarTexts(engine, holder, name, textPosition));
  return expiriance;
}

// ---- Household labels: interface layout (reference pixels, 1280 x 720) ----
constexpr glm::vec4 kLabelColor{0.15f, 0.12f, 0.25f, 1.0f};
constexpr glm::vec2 kCaptionSize{110.0f, 36.0f};
constexpr glm::vec2 kFigureSize{110.0f, 36.0f};

SceneObject& UiObject(Engine& engine, std::string name, SceneObject* parent, glm::vec2 anchor, glm::vec2 pivot,
                      glm::vec2 position, glm::vec2 size) {
  SceneObject& object = engine.CreateObject(std::move(name), parent);
  auto& rect = object.Add<platform::UiRect>();
  rect.anchor = anchor;
  rect.pivot = pivot;
  rect.size = size;
  rect.SetAnchoredPosition(position);
  return object;
}

platform::Label& AddLabel(SceneObject& object, std::string text, int fontSize, platform::TextAlign alignment) {
  auto& label = object.Add<platform::Label>();
  label.text = std::move(text);
  label.color = kLabelColor;
  label.fontSize = fontSize;
  label.alignment = alignment;
  label.bold = true;
  return label;
}

// A caption and the label showing one figure, in a row from the top-left corner.
platform::Ref<SceneObject> FigureRow(Engine& engine, SceneObject& canvas, std::string_view caption,
                                     std::string figureName, int row) {
  const float y = -200.0f - 44.0f * static_cast<float>(row);
  SceneObject& captionObject = UiObject(engine, std::string(figureName) + "_Caption", &canvas, {0.0f, 1.0f},
                                        {0.0f, 1.0f}, {24.0f, y}, kCaptionSize);
  AddLabel(captionObject, platform::Say(engine, caption), 24, platform::TextAlign::MiddleLeft);
  SceneObject& figure = UiObject(engine, std::move(figureName), &canvas, {0.0f, 1.0f}, {0.0f, 1.0f},
                                 {24.0f + kCaptionSize.x, y}, kFigureSize);
  AddLabel(figure, "0", 24, platform::TextAlign::MiddleLeft);
  return &figure;
}

}  // namespace

void BuildMainController(Engine& engine) {
  SceneObject& main = engine.CreateObject(std::string(MainPrefs::GAMEOBJECT_MAIN));
  main.Add<care::Main>();
  main.Add<Forms>();
  main.Add<care::TimeSpanAlgorithm>();
}

void BuildNeedBars(Engine& engine) {
  SceneObject& holder = BarHolder(engine);
  std::vector<care::Progress*> bars;
  for (int index = MainPrefs::PROGRESS_MILK; index <= MainPrefs::PROGRESS_SLEEP; ++index)
    bars.push_back(&NeedBar(engine, holder, index));
  care::Expiriance& expiriance = ExperienceBar(engine, holder);
  for (care::Progress* bar : bars) bar->expiriance = &expiriance;
}

void BuildHouseholdLabels(Engine& engine) {
  SceneObject& canvas = engine.CreateObject("Care_Canvas");
  canvas.Add<platform::UiCanvas>().sortOrder = 1;

  SceneObject* mainObject = engine.Find(MainPrefs::GAMEOBJECT_MAIN);
  care::Main* stats = mainObject ? mainObject->Get<care::Main>() : nullptr;
  if (!stats) return;

  // As tall as a fingertip (88 px: 44 CSS px on a landscape phone), its text where a 44 px line would put it.
  SceneObject& name =
      UiObject(engine, "Name_Text", &canvas, {0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, -2.0f}, {260.0f, 88.0f});
  AddLabel(name, std::string(MainPrefs::DEFAULT_NAME), 32, platform::TextAlign::MiddleCenter);
  // Touching the name renames the baby.
  name.Add<platform::Button>().AddClickHandler([main = platform::Ref<care::Main>(stats)] {
    if (care::Main* m = main.get()) m->SetNewName();
  });
  stats->nameText.emplace_back(&name);

  // A light card under the four figures keeps them readable over the toys and the wallpaper.
  SceneObject& card =
      UiObject(engine, "Stats_Card", &canvas, {0.0f, 1.0f}, {0.0f, 1.0f}, {12.0f, -192.0f}, {240.0f, 188.0f});
  card.Add<platform::Image>().color = {1.0f, 0.98f, 0.94f, 0.78f};
  stats->levelText.push_back(FigureRow(engine, canvas, "Level", "Level_Text", 0));
  stats->moneyText.push_back(FigureRow(engine, canvas, "Coins", "Money_Text", 1));
  stats->milkText.push_back(FigureRow(engine, canvas, "Milk", "Milk_Text", 2));
  stats->diaperText.push_back(FigureRow(engine, canvas, "Diapers", "Diaper_Text", 3));

  // Covers the room, whatever the screen's shape, until the scene starts; Main hides it.
  SceneObject& loading = UiObject(engine, "Room_Loading", &canvas, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.0f, 0.0f},
                                  {1280.0f, 720.0f});
  loading.Get<platform::UiRect>()->stretch = true;
  auto& cover = loading.Add<platform::Image>();
  cover.color = {0.05f, 0.05f, 0.1f, 1.0f};
  AddLabel(loading, platform::Say(engine, "Loading..."), 40, platform::TextAlign::MiddleCenter).color = glm::vec4(1.0f);
  stats->loading = &loading;
}

}  // namespace room
