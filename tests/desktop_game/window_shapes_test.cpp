// The game in windows of every shape: the loader, the room and each of its
// forms are drawn headless into the game area of windows from 4:3 to 21:9
// and upright, and every button, interface or 3D, lies wholly on screen.
#include <SDL.h>

#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "art/game_art.h"
#include "desktop_options.h"
#include "platform/desktop/game_area.h"
#include "platform/desktop/offscreen_renderer.h"
#include "platform/media/camera.h"
#include "platform/ui/ui.h"
#include "room/forms/forms.h"
#include "room/hud/hud_layer.h"
#include "room/main_prefs.h"
#include "sim_runner.h"

// (The leak checker's fontconfig suppression is in room_rendering_test.cpp, for the whole program.)

namespace {

using namespace platform;
using namespace platform::desktop;
using room::MainPrefs;

// With the 16:9 design the larger fitting rectangle wins and the rest is split in two: 800x600
// keeps its full width, needs 800 * 9 / 16 = 450 rows, and the 150 left over put the origin at y =
// 75. An odd remainder rounds down: 720x1280 leaves 875 rows, so the origin is 437. A window
// without a usable size still yields a 1x1 area, not an empty one.
TEST(GameArea, FitsTheDesignCentredWithBandsWhereTheShapeDiffers) {
  struct Case {
    glm::ivec2 window;
    GameArea area;
  };
  const Case cases[] = {
      {{1280, 720}, {{0, 0}, {1280, 720}}},   {{800, 600}, {{0, 75}, {800, 450}}},
      {{1920, 1080}, {{0, 0}, {1920, 1080}}}, {{2560, 1080}, {{320, 0}, {1920, 1080}}},
      {{720, 1280}, {{0, 437}, {720, 405}}},  {{0, -5}, {{0, 0}, {1, 1}}},
  };
  for (const Case& c : cases) {
    const GameArea got = FitGameArea(c.window, desktop_app::kGameAspect);
    EXPECT_EQ(got.origin, c.area.origin) << c.window.x << "x" << c.window.y;
    EXPECT_EQ(got.size, c.area.size) << c.window.x << "x" << c.window.y;
  }
  EXPECT_EQ(FitGameArea({640, 480}, 0.0f).size, glm::ivec2(640, 480)) << "no design: the whole window";
}

// One offscreen context per window size, kept for the process (closing the
// last one unloads the driver, whose allocations the leak checker would report).
OffscreenRenderer* Rig(glm::ivec2 window, Status* problem) {
  // The map hangs on a raw pointer that is not deleted, so no renderer is destroyed at exit.
  static std::map<std::pair<int, int>, std::unique_ptr<OffscreenRenderer>>* rigs =
      new std::map<std::pair<int, int>, std::unique_ptr<OffscreenRenderer>>();
  // A new size inserts an empty entry. If Create fails the entry stays null, and a later call for
  // that size tries again.
  auto& rig = (*rigs)[{window.x, window.y}];
  if (!rig) {
    OffscreenSettings settings;
    settings.width = window.x;
    settings.height = window.y;
    settings.setDriverVariable = true;
    rig = OffscreenRenderer::Create(settings, problem);
    if (rig) *problem = art::InstallGameArt(rig->renderer());
  }
  return rig.get();
}

// Every live button of the scene: interface buttons by their rectangle, the
// room's 3D buttons by the box the heads-up camera sees them in.
void ExpectButtonsOnScreen(Engine& engine, const std::string& view) {
  // This is the game area the engine was given, not the window: for 800x600 the limits are
  // 800x450, in coordinates that start inside the bands.
  const glm::vec2 screen(engine.screen().width(), engine.screen().height());
  const Camera* hud = nullptr;
  // A scene without this camera is accepted here; it is required only once a button without a
  // UiRect turns up.
  if (SceneObject* o = engine.Find(room::HudLayer::kObjectName)) hud = o->Get<Camera>();
  int checked = 0;
  for (const auto& owned : engine.objects()) {
    const SceneObject& object = *owned;
    if (object.isTemplate() || !object.activeInHierarchy()) continue;
    const bool uiButton = object.Get<Button>() != nullptr;
    const Component* roomButton = object.GetByTypeName("ClickEffectButtonAction");
    // An interface button counts as soon as it is active in the scene, while a 3D button must also
    // report itself live.
    if (!uiButton && !(roomButton && roomButton->isLive())) continue;
    ++checked;
    glm::vec2 lo, hi;
    if (object.Get<UiRect>()) {
      const Rect r = ScreenRect(object);
      lo = {r.x, r.y};
      hi = {r.x + r.w, r.y + r.h};
    } else {
      ASSERT_NE(hud, nullptr) << object.name();
      // The object is taken as a unit box scaled about its position, flat at its own depth, so two
      // opposite corners are enough.
      const glm::vec3 half = object.transform().lossyScale() * 0.5f;
      const glm::vec3 a = hud->WorldToScreenPoint(object.transform().position() - glm::vec3(half.x, half.y, 0.0f));
      const glm::vec3 b = hud->WorldToScreenPoint(object.transform().position() + glm::vec3(half.x, half.y, 0.0f));
      // Projection may turn an axis round, so the corners are sorted before they are compared with
      // the screen edges.
      lo = glm::min(glm::vec2(a), glm::vec2(b));
      hi = glm::max(glm::vec2(a), glm::vec2(b));
    }
    // Half a pixel of slack absorbs rounding: on a 1280 wide screen a right edge at 1280.4 passes
    // and one at 1280.6 fails.
    EXPECT_TRUE(lo.x >= -0.5f && lo.y >= -0.5f && hi.x <= screen.x + 0.5f && hi.y <= screen.y + 0.5f)
        << view << ": " << object.name() << " spans " << lo.x << "," << lo.y << " .. " << hi.x << "," << hi.y << " of "
        << screen.x << "x" << screen.y;
  }
  // Without this, a view that showed no live button would pass the loop above unexamined.
  EXPECT_GT(checked, 0) << view << ": no button at all";
}

class WindowShapesTest : public ::testing::TestWithParam<glm::ivec2> {};

TEST_P(WindowShapesTest, EveryButtonOfTheLoaderRoomAndFormsLiesOnScreen) {
  const glm::ivec2 window = GetParam();
  Status problem;
  OffscreenRenderer* gl = Rig(window, &problem);
  // A machine that cannot draw skips the test instead of failing it.
  if (!gl || !problem) GTEST_SKIP() << "no OpenGL context: " << problem.message();
  const GameArea area = FitGameArea(window, desktop_app::kGameAspect);

  sim::SimOptions options;
  options.assetsRoot = BABYCARE_ASSETS_DIR;
  // The simulation lays itself out for the fitted area; Draw then places that area within the full
  // window.
  options.screenWidth = area.size.x;
  options.screenHeight = area.size.y;
  std::ostringstream out, diagnostics;
  sim::SimRunner runner(options, out, diagnostics);
  ASSERT_TRUE(runner.Start());
  Engine& engine = runner.engine();
  const auto look = [&](const std::string& view) {
    SCOPED_TRACE(view);
    const Picture shot = gl->Draw(engine, area);
    // The picture covers the window, bands included. A failed assertion here leaves only the
    // lambda, so the remaining views are still visited.
    ASSERT_EQ(shot.width, window.x);
    ExpectButtonsOnScreen(engine, view);
  };

  runner.RunLine("frames 2");
  look("loader");
  runner.RunLine("tap Loader_Start");
  runner.RunLine("wait 1.5");
  // The room has to be the active scene before its Forms are looked up and dereferenced below.
  ASSERT_EQ(engine.activeSceneIndex(), 1);
  room::Forms* forms = engine.Find(MainPrefs::GAMEOBJECT_MAIN)->Get<room::Forms>();
  for (int form = 0; form < MainPrefs::FORM_COUNT; ++form) {
    ASSERT_TRUE(forms->ShowForm(form));
    runner.RunLine("frames 2");
    look("form " + std::to_string(form));
  }
  forms->HideForms();
  runner.RunLine("frames 2");
  look("room");
  forms->ShowPreview(true);
  runner.RunLine("frames 2");
  look("look preview");
  // RunLine outcomes are not checked one by one, so a script line that went wrong shows up here.
  EXPECT_EQ(runner.errorCount(), 0) << diagnostics.str();
}

// GoogleTest accepts only letters, digits and underscores in these names, hence 800x600 with a
// plain x.
std::string SizeName(const ::testing::TestParamInfo<glm::ivec2>& info) {
  return std::to_string(info.param.x) + "x" + std::to_string(info.param.y);
}

INSTANTIATE_TEST_SUITE_P(Windows, WindowShapesTest,
                         ::testing::Values(glm::ivec2(800, 600), glm::ivec2(1280, 720), glm::ivec2(1920, 1080),
                                           glm::ivec2(2560, 1080), glm::ivec2(720, 1280)),
                         SizeName);

}  // namespace
