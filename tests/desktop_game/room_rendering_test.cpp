// The game drawn end to end: the runner's engine goes through the loader
// into the room as a script does, the desktop renderer draws it offscreen
// at 1280 x 720 (SDL's offscreen driver, no display), and a mouse click fed
// through the input mapper lands where the runner's tap-at lands.
#include <SDL.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/mat4x4.hpp>
#include <gtest/gtest.h>

#include "art/game_art.h"
#include "art/game_morphs.h"
#include "game_rig.h"
#include "gl_rig.h"
#include "platform/desktop/input_mapper.h"
#include "platform/desktop/morph_shapes.h"
#include "platform/desktop/offscreen_renderer.h"
#include "platform/desktop/primitive_meshes.h"
#include "platform/desktop/scene_renderer.h"
#include "platform/desktop/text_layout.h"
#include "platform/desktop/window.h"
#include "platform/media/camera.h"
#include "platform/media/rendering.h"
#include "platform/physics/navigation.h"
#include "platform/physics/physics3d.h"
#include "platform/ui/ui.h"
#include "room/hud/pulse.h"
#include "sim_runner.h"

// Under the leak checker: fontconfig keeps parts of its parsed
// configuration unreferenced for the life of the process.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

namespace {

using namespace platform;
using namespace platform::desktop;

using namespace desktop_game_testing;

// One run of the game, as `babycare-sim` would play it, entered into the room.
struct Room {
  std::ostringstream out, diagnostics;
  sim::SimRunner runner{Options(), out, diagnostics};

  static sim::SimOptions Options() {
    sim::SimOptions options;
    options.assetsRoot = BABYCARE_ASSETS_DIR;
    options.screenWidth = kWidth;
    options.screenHeight = kHeight;
    return options;
  }
  // Through the loader's start control, then the loading panel's time.
  bool Enter() {
    if (!runner.Start()) return false;
    Run("tap Loader_Start");
    Run("wait 1.2");
    return engine().activeSceneIndex() == 1 && runner.errorCount() == 0;
  }
  void Run(const std::string& line) { runner.RunLine(line); }
  Engine& engine() { return runner.engine(); }
  SceneObject& Object(std::string_view name) {
    SceneObject* o = engine().FindAny(name);
    if (!o) ADD_FAILURE() << "no object " << name;
    return *o;
  }
};

class RoomRenderingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    rig_ = &GameRig();
    if (!rig_->ready()) GTEST_SKIP() << "no OpenGL context: " << rig_->problem.message();
    ASSERT_TRUE(room_.Enter()) << room_.out.str();
  }
  Picture Draw() {
    return rig_->gl->Draw(room_.engine());
  }
  // The pixel where the heads-up layer's camera sees `object`'s origin.
  glm::ivec2 SeenAt(const SceneObject& object) {
    const Camera* hud = room_.Object("Hud_Camera").Get<Camera>();
    const glm::vec3 p = hud->WorldToScreenPoint(object.transform().position());
    return {static_cast<int>(p.x), static_cast<int>(p.y)};
  }

  test_support::GlRig* rig_ = nullptr;
  Room room_;
};

TEST_F(RoomRenderingTest, DrawsTheRoomWithItsNeedBarsWhereTheCameraSeesThem) {
  room_.Run("tap Button_Form_Ok");  // the daily reward and its shade go
  // The empty bars hold still: a low bar throbs, and its picture would change by the moment.
  for (int i = 0; i < 4; ++i) room_.Object("Progress_" + std::to_string(i)).Get<room::Pulse>()->lowBelow = -1.0f;
  room_.Run("wait 1.5");
  const Picture shot = Draw();
  std::set<std::uint32_t> colours;
  for (std::size_t i = 0; i < shot.rgba.size(); i += 4)
    colours.insert(shot.rgba[i] << 16 | shot.rgba[i + 1] << 8 | shot.rgba[i + 2]);
  EXPECT_GT(colours.size(), 500u) << "a textured room, not a blank frame";
  // The blanket and the baby's hair pieces, each in its morph's form.
  int shaped = 0;
  for (const auto& o : room_.engine().objects())
    if (const Renderer* r = o->Get<Renderer>(); r && r->visible() && !r->blendShapes.empty()) ++shaped;
  EXPECT_GT(shaped, 1) << "the hair is shaped, not a plain sphere";
  EXPECT_EQ(rig_->gl->renderer().lastFrame().morphed, shaped) << "every shaped part is drawn in its morph's form";

  const glm::vec4 clear = Camera::Main(room_.engine())->backgroundColor;
  const glm::u8vec4 clearBytes(glm::vec3(clear) * 255.0f + 0.5f, 255);
  // The bars, and the buttons that stand where the room shows its bed and
  // toys: each is drawn over the room, never hidden by the furniture.
  const char* drawnOver[] = {"Progress_0",  "Progress_1",    "Progress_2",  "Progress_3",
                             "Button_Milk", "Button_Diaper", "Button_Sleep"};
  for (const char* name : drawnOver) {
    SceneObject& bar = room_.Object(name);
    SCOPED_TRACE(bar.name());
    const glm::ivec2 at = SeenAt(bar);
    ASSERT_TRUE(at.x > 0 && at.x < kWidth && at.y > 0 && at.y < kHeight);
    if (bar.name().starts_with("Progress_")) EXPECT_GT(at.y, kHeight / 2) << "bars sit along the top";
    // Hiding the bar changes its patch of the picture: the bar is drawn
    // there, and no clear colour shows.
    bar.SetActive(false);
    const Picture without = Draw();
    bar.SetActive(true);
    int changed = 0, clearPixels = 0;
    for (int y = at.y - 8; y <= at.y + 8; ++y)
      for (int x = at.x - 8; x <= at.x + 8; ++x) {
        changed += Distance(shot.AtScreen(x, y), without.AtScreen(x, y)) > 20;
        clearPixels += Distance(shot.AtScreen(x, y), clearBytes) < 6;
      }
    EXPECT_GT(changed, 289 / 2) << "of 289 pixels";
    EXPECT_EQ(clearPixels, 0);
  }
}

// Ink of `rect`: the pixels far from the rectangle's commonest colour (its background).
std::vector<bool> Ink(const Picture& shot, const Rect& rect, int* count) {
  std::map<std::uint32_t, int> histogram;
  const auto key = [](glm::u8vec4 p) { return std::uint32_t(p.r) << 16 | p.g << 8 | p.b; };
  const int x0 = static_cast<int>(rect.x), y0 = static_cast<int>(rect.y);
  const int x1 = static_cast<int>(rect.x + rect.w), y1 = static_cast<int>(rect.y + rect.h);
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) ++histogram[key(shot.AtScreen(x, y))];
  std::uint32_t paper = 0;
  int most = 0;
  for (const auto& [colour, n] : histogram)
    if (n > most) most = n, paper = colour;
  const glm::u8vec4 paperColour(paper >> 16 & 255, paper >> 8 & 255, paper & 255, 255);
  std::vector<bool> mask;
  *count = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      mask.push_back(Distance(shot.AtScreen(x, y), paperColour) > 120);
      *count += mask.back();
    }
  return mask;
}

TEST_F(RoomRenderingTest, ADialogsChineseTextRasterisesToGlyphsNotMissingBoxes) {
  if (!rig_->gl->renderer().fontProblem().empty()) GTEST_SKIP() << rig_->gl->renderer().fontProblem();
  room_.Run("tap Button_Form_Ok");  // the daily reward greets the first visit
  room_.Run("wait 1.5");
  room_.Run("tap Button_Milk");
  room_.Run("wait 1.5");
  ASSERT_EQ(room_.runner.errorCount(), 0) << room_.out.str();
  Label* text = nullptr;
  for (const auto& o : room_.engine().objects())
    if (o->name() == "Text_Dialog" && o->activeInHierarchy()) text = o->Get<Label>();
  ASSERT_NE(text, nullptr) << "the milk button asks first";
  const std::string asked = text->text;
  ASSERT_GT(static_cast<unsigned char>(asked.front()), 0xE0) << "a Chinese question: " << asked;

  int ink = 0, boxInk = 0;
  const Rect rect = ScreenRect(text->object());
  const std::vector<bool> glyphs = Ink(Draw(), rect, &ink);
  // The same text with every character beyond ASCII one that no font has.
  std::string boxes;
  for (std::size_t pos = 0; pos < asked.size();) {
    const std::size_t start = pos;
    const char32_t c = NextCodepoint(asked, pos);
    boxes += c < 0x80 ? asked.substr(start, pos - start) : "\U0010FFFD";
  }
  text->text = boxes;
  const std::vector<bool> missing = Ink(Draw(), rect, &boxInk);
  text->text = asked;
  EXPECT_GT(ink, 600) << "eight characters of ink";
  EXPECT_GT(boxInk, 200) << "missing characters still show, as boxes";
  EXPECT_NE(glyphs, missing);
}

// A press and release of the left mouse button at engine pixel `pixel`, as
// SDL reports them (window coordinates from the top-left), a frame each.
void ClickThroughMapper(Room& room, InputMapper& mapper, glm::vec2 pixel) {
  const WindowMetrics metrics{{kWidth, kHeight}, {kWidth, kHeight}};
  SDL_Event event{};
  event.button.button = SDL_BUTTON_LEFT;
  event.button.which = 0;
  event.button.x = static_cast<int>(pixel.x);
  event.button.y = kHeight - 1 - static_cast<int>(pixel.y);
  event.type = SDL_MOUSEBUTTONDOWN;
  ASSERT_TRUE(mapper.Handle(event, room.engine(), metrics));
  room.Run("frames 1");
  event.type = SDL_MOUSEBUTTONUP;
  ASSERT_TRUE(mapper.Handle(event, room.engine(), metrics));
  room.Run("frames 1");
}

// What a press at `pixel` reaches: the interface object on top there, else
// the 3D object the main camera's ray hits.
struct Target {
  std::string object;
  glm::vec3 point{0.0f};
  bool interface = false;
  friend bool operator==(const Target&, const Target&) = default;
};
Target Reached(Engine& engine, glm::vec2 pixel) {
  if (const Ref<SceneObject> ui = engine.Use<UiSystem>().HitTest(pixel); ui.get()) return {ui->name(), {}, true};
  const auto hit = engine.Use<Physics3D>().RaycastFromCamera(*Camera::Main(engine), pixel);
  if (!hit || !hit->object.get()) return {};
  return {hit->object->name(), hit->point, false};
}

TEST_F(RoomRenderingTest, AMouseClickReachesWhatTheRunnersTapAtReaches) {
  Room tapped;
  ASSERT_TRUE(tapped.Enter());
  InputMapper mapper;
  struct Step {
    const char* what;
    std::string expected;  // the object the click must reach
    bool interface;
    glm::vec2 pixel;
  };
  const auto centreOf = [&](std::string_view name) {
    const auto at = room_.engine().Use<UiSystem>().ScreenCenterOf(room_.Object(name));
    return at ? glm::floor(*at) + 0.5f : glm::vec2(-1.0f);
  };
  std::vector<Step> steps = {
      {"the daily reward's close button", "Button_Form_Ok", true, centreOf("Button_Form_Ok")},
      {"the floor in the lower half", "Floor", false, {640.5f, 200.5f}},
      {"the floor in the upper half", "Floor", false, {420.5f, 480.5f}},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    // Both runs stand alike, so what lies under the pixel now is what a press there reaches.
    const Target clicked = Reached(room_.engine(), step.pixel), tap = Reached(tapped.engine(), step.pixel);
    EXPECT_EQ(clicked.object, step.expected);
    EXPECT_EQ(clicked.interface, step.interface);
    EXPECT_EQ(clicked, tap) << "tap-at reaches " << tap.object;
    ClickThroughMapper(room_, mapper, step.pixel);
    tapped.Run("tap-at " + std::to_string(step.pixel.x) + " " + std::to_string(step.pixel.y));
    ASSERT_EQ(room_.engine().input().pointerPosition(), step.pixel) << "the click lands on that pixel, y up";
    ASSERT_EQ(tapped.engine().input().pointerPosition(), step.pixel);
    room_.Run("wait 1.5");
    tapped.Run("wait 1.5");
    EXPECT_EQ(room_.Object("Baby_Main").Get<NavAgent>()->destination(),
              tapped.Object("Baby_Main").Get<NavAgent>()->destination());
  }
  EXPECT_FALSE(room_.Object("Button_Form_Ok").activeInHierarchy()) << "the click closed the daily reward";
  EXPECT_EQ(tapped.runner.errorCount(), 0) << tapped.out.str();
}

// Where the room's blanket goes at the ends of its blend shape, in the
// bed's own frame (x towards the foot, y up, z across): pulled back (100,
// the awake baby's rest) it is folded at the foot; at 0 it covers the bed
// from the sleeping baby's chest to the foot.
TEST_F(RoomRenderingTest, TheBlanketFoldsAtTheFootAndSpreadsOverTheMattress) {
  const glm::mat4 toBed = glm::inverse(room_.Object("Bed").transform().localToWorld());
  const glm::mat4 blanket = room_.Object("Coverlet").transform().localToWorld();
  const auto inBed = [&](glm::vec3 local) { return glm::vec3(toBed * blanket * glm::vec4(local, 1.0f)); };
  const SceneObject& mattress = room_.Object("Bed_Mattress");
  const glm::vec3 mattressCentre = mattress.transform().localPosition(), mattressSize = mattress.transform().localScale();
  const float mattressTop = mattressCentre.y + mattressSize.y / 2.0f;
  const float mattressFoot = mattressCentre.x + mattressSize.x / 2.0f, mattressSide = mattressSize.z / 2.0f;
  const SceneObject& pillow = room_.Object("Bed_Pillow");
  const float pillowFootEdge = pillow.transform().localPosition().x + pillow.transform().localScale().x / 2.0f;

  art::GameMorph coverlet;
  for (const auto& m : art::GameMorphs())
    if (m.name == "Coverlet_Pulled") coverlet = m;
  ASSERT_EQ(coverlet.name, "Coverlet_Pulled");
  const MeshData base = BuildPrimitiveMesh(MeshKind::Box);
  const MorphMeshData mesh = BuildMorphMesh(coverlet.def);
  const auto bounds = [&](float weight, bool upperOnly) {
    glm::vec3 lo(1e9f), hi(-1e9f);
    for (std::size_t i = 0; i < mesh.vertices.size(); ++i) {
      if (upperOnly && base.vertices[i].position.y < 0.0f) continue;
      const glm::vec3 p = inBed(MorphPositionAt(mesh.vertices[i], weight));
      lo = glm::min(lo, p), hi = glm::max(hi, p);
    }
    return std::pair(lo, hi);
  };

  const auto [foldLo, foldHi] = bounds(100.0f, false);
  EXPECT_GT(foldLo.x, mattressCentre.x + 0.2f) << "folded at the foot";
  EXPECT_LE(foldHi.x, mattressFoot);
  EXPECT_LT(foldHi.x - foldLo.x, 0.45f) << "a narrow strip";
  EXPECT_NEAR(foldLo.y, mattressTop, 0.02f) << "lying on the mattress";
  EXPECT_GT(foldHi.y - foldLo.y, 0.12f) << "thick";

  const auto [topLo, topHi] = bounds(0.0f, true);
  const auto [spreadLo, spreadHi] = bounds(0.0f, false);
  EXPECT_GT(topLo.x, pillowFootEdge + 0.2f) << "stops at the chest: the head and shoulders stay free on the pillow";
  EXPECT_GT(topHi.x, mattressFoot - 0.03f) << "and the foot";
  EXPECT_GT(topLo.y, mattressTop + 0.15f) << "over a baby lying on the mattress";
  EXPECT_LT(topHi.y - mattressTop, 0.45f) << "and close over it";
  EXPECT_GT(spreadHi.x, mattressFoot) << "hangs over the foot";
  EXPECT_GT(std::min(-spreadLo.z, spreadHi.z), mattressSide) << "and both sides";
  EXPECT_LT(spreadLo.y, mattressTop - 0.05f);
}

}  // namespace
