// Screen fitting: the camera's field of view and the header layout by screen
// size, only once and only when the screen is held upright.
#include <string>

#include <glm/vec3.hpp>
#include <gtest/gtest.h>

#include "care/gui_fixer.h"
#include "platform/core/screen.h"
#include "platform/media/camera.h"
#include "room/hud/gui_main.h"
#include "room/scene/screen_time_out.h"
#include "room_fixture.h"

namespace room {
namespace {

using platform::Engine;
using platform::SceneObject;
using platform::ScreenOrientation;

// Where the scene puts the objects before any fitting.
const glm::vec3 kHeaderAt{0.1f, 0.5f, 0.2f};
const glm::vec3 kFooterAt{0.1f, -0.5f, 0.2f};
// Every coordinate here is non-zero except the name's x, so a test can tell a position replaced
// whole, as for header and footer, from one where only y changes and x and z stay, as for the
// three texts.
const glm::vec3 kLevelAt{-0.3f, -0.2f, 0.05f};
const glm::vec3 kNameAt{0.0f, -0.7f, 0.05f};
const glm::vec3 kCoinsAt{0.3f, -0.3f, 0.05f};

// Each test calls Start to build a small scene, then turns or resizes the screen and runs frames
// to let the fixer and the layout react. The last test loads the game's own room instead.
class ScreenFittingTest : public testing::RoomFixture {
 protected:
  // A camera, and on a baby stand-in the fixer with the header layout. With
  // `separateBaby` the layout sits on another object and reaches the fixer
  // through the baby handed to it.
  void Start(int width, int height, ScreenOrientation orientation, bool separateBaby = false) {
    // Size and orientation go in before Load because Load already runs the first frame, and the
    // components could otherwise meet the wrong screen in it.
    engine->screen().SetSize(width, height);
    engine->screen().SetOrientation(orientation);
    Load([this, separateBaby](Engine& e) {
      SceneObject& cameraObject = e.CreateObject("Main Camera");
      camera = &cameraObject.Add<platform::Camera>();
      camera->fieldOfView = 60.0f;
      SceneObject& baby = e.CreateObject("Baby_Main");
      fixer = &baby.Add<GUIFixer>();
      fixer->mainCamera = camera;
      SceneObject& layoutHolder = separateBaby ? e.CreateObject("Layout") : baby;
      layout = &layoutHolder.Add<GUIMain>();
      if (separateBaby) layout->Initialize(*fixer);
      // The position is set after the object has its parent, so it counts as an offset from that
      // parent.
      auto place = [&e](const char* name, SceneObject* parent, glm::vec3 at) {
        SceneObject& o = e.CreateObject(name, parent);
        o.transform().SetLocalPosition(at);
        return platform::Ref<SceneObject>(&o);
      };
      // The header has to exist before the three texts, which are created as its children.
      layout->transformHeader = place("Header", nullptr, kHeaderAt);
      layout->transformFooter = place("Footer", nullptr, kFooterAt);
      layout->transformTextLevel = place("Header_Level", layout->transformHeader.get(), kLevelAt);
      layout->transformTextName = place("Header_Name", layout->transformHeader.get(), kNameAt);
      layout->transformTextCoins = place("Header_Coins", layout->transformHeader.get(), kCoinsAt);
    });
  }
  // Reads the local position, so the texts report their offset from the header. Moving the header
  // alone leaves these values as they were.
  static glm::vec3 At(const platform::Ref<SceneObject>& o) { return o->transform().localPosition(); }

  platform::Camera* camera = nullptr;
  GUIFixer* fixer = nullptr;
  GUIMain* layout = nullptr;
};

// The order matters: the value indexes the field of view table in the size test, giving None 60,
// Big 65 and Xr 67.
enum class Fit { None, Big, Xr };

TEST_F(ScreenFittingTest, ScreenSizesSetTheFieldOfViewAndTheLayout) {
  struct Case {
    int width, height;
    Fit fit;
  };
  // The rows pin the edges. At width 720 the heights 1480 and 1520 fit while 1500 between them
  // does not, so there is no plain range. 1080 x 1920 is unchanged, but one pixel more either way
  // is big. Xr needs exactly 828 x 1792. The last row is wider than tall and still fits, because
  // the orientation, not the shape, decides what is upright.
  const Case cases[] = {
      {720, 1440, Fit::Big},  {720, 1480, Fit::Big},  {720, 1520, Fit::Big},  {720, 1500, Fit::None},
      {1080, 1920, Fit::None}, {1080, 1921, Fit::Big}, {1081, 1920, Fit::Big}, {828, 1792, Fit::Xr},
      {750, 1334, Fit::None}, {828, 1793, Fit::None}, {1440, 720, Fit::Big},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
    // A fresh scene for each row, since a fixer that has fitted once does not fit again. The
    // wrapper ends the test if loading fails, because an ASSERT inside Load only returns from
    // Load.
    ASSERT_NO_FATAL_FAILURE(Start(c.width, c.height, ScreenOrientation::Portrait));
    Frames(1, 0.016f);
    EXPECT_TRUE(fixer->IsInitialized());
    EXPECT_TRUE(layout->callOnce);
    EXPECT_EQ(fixer->IsBigScreenWithoutBottomButtons(), c.fit == Fit::Big);
    EXPECT_EQ(fixer->IsiPhoneXr(), c.fit == Fit::Xr);
    const float fov[] = {60.0f, 65.0f, 67.0f};
    EXPECT_EQ(camera->fieldOfView, fov[static_cast<int>(c.fit)]);
    // A big screen replaces header and footer whole and lowers the name and the coins. Xr uses its
    // own heights and also lowers the level text, which Big leaves alone.
    switch (c.fit) {
      case Fit::None:
        EXPECT_EQ(At(layout->transformHeader), kHeaderAt);
        EXPECT_EQ(At(layout->transformFooter), kFooterAt);
        EXPECT_EQ(At(layout->transformTextLevel), kLevelAt);
        EXPECT_EQ(At(layout->transformTextName), kNameAt);
        EXPECT_EQ(At(layout->transformTextCoins), kCoinsAt);
        break;
      case Fit::Big:
        EXPECT_EQ(At(layout->transformHeader), glm::vec3(0.0f, 0.027f, 0.0f));
        EXPECT_EQ(At(layout->transformFooter), glm::vec3(0.0f, -0.086f, 0.0f));
        EXPECT_EQ(At(layout->transformTextLevel), kLevelAt);
        EXPECT_EQ(At(layout->transformTextName), glm::vec3(kNameAt.x, -0.86f, kNameAt.z));
        EXPECT_EQ(At(layout->transformTextCoins), glm::vec3(kCoinsAt.x, -0.407f, kCoinsAt.z));
        break;
      case Fit::Xr:
        EXPECT_EQ(At(layout->transformHeader), glm::vec3(0.0f, 0.072f, 0.0f));
        EXPECT_EQ(At(layout->transformFooter), glm::vec3(0.0f, -0.1f, 0.0f));
        EXPECT_EQ(At(layout->transformTextLevel), glm::vec3(kLevelAt.x, -0.36f, kLevelAt.z));
        EXPECT_EQ(At(layout->transformTextName), glm::vec3(kNameAt.x, -0.935f, kNameAt.z));
        EXPECT_EQ(At(layout->transformTextCoins), glm::vec3(kCoinsAt.x, -0.459f, kCoinsAt.z));
        break;
    }
  }
}

TEST_F(ScreenFittingTest, NothingFitsUntilTheScreenIsUprightAndThenOnlyOnce) {
  ASSERT_NO_FATAL_FAILURE(Start(720, 1440, ScreenOrientation::LandscapeLeft));
  const ScreenOrientation waiting[] = {ScreenOrientation::LandscapeLeft, ScreenOrientation::LandscapeRight,
                                       ScreenOrientation::AutoRotation};
  // Auto-rotation counts as not upright here, just like the two landscape ways. Three frames each
  // show that waiting longer does not trigger the fit.
  for (ScreenOrientation o : waiting) {
    engine->screen().SetOrientation(o);
    Frames(3, 0.016f);
    EXPECT_FALSE(fixer->callOnce) << platform::OrientationName(o);
    EXPECT_EQ(camera->fieldOfView, 60.0f);
    EXPECT_EQ(At(layout->transformHeader), kHeaderAt);
  }
  // Upside down is upright too: one frame is enough for the 720 x 1440 fit.
  engine->screen().SetOrientation(ScreenOrientation::PortraitUpsideDown);
  Frames(1, 0.016f);
  EXPECT_EQ(camera->fieldOfView, 65.0f);
  EXPECT_EQ(At(layout->transformHeader), glm::vec3(0.0f, 0.027f, 0.0f));

  // A later turn to another upright size changes nothing.
  camera->fieldOfView = 50.0f;
  // The header goes back to its start and the field of view to 50, a value no fit sets, so a
  // second fit would show in either.
  layout->transformHeader->transform().SetLocalPosition(kHeaderAt);
  engine->screen().SetOrientation(ScreenOrientation::LandscapeLeft);
  Frames(1, 0.016f);
  // A new fit at this size would give 67 and a header height of 0.072.
  engine->screen().SetSize(828, 1792);
  engine->screen().SetOrientation(ScreenOrientation::Portrait);
  Frames(2, 0.016f);
  EXPECT_EQ(camera->fieldOfView, 50.0f);
  EXPECT_EQ(At(layout->transformHeader), kHeaderAt);
}

TEST_F(ScreenFittingTest, TheLayoutWaitsForTheBabysFixer) {
  ASSERT_NO_FATAL_FAILURE(Start(828, 1792, ScreenOrientation::LandscapeLeft, /*separateBaby=*/true));
  // Switched off while the screen is still landscape, so the fixer has had no chance to fit before
  // the turn.
  fixer->SetEnabled(false);
  engine->screen().SetOrientation(ScreenOrientation::Portrait);
  Frames(2, 0.016f);
  EXPECT_FALSE(layout->callOnce);
  EXPECT_EQ(At(layout->transformFooter), kFooterAt);
  // Two frames let the layout see the fixer's result even if the layout updates first within a
  // frame.
  fixer->SetEnabled(true);
  Frames(2, 0.016f);
  EXPECT_TRUE(layout->callOnce);
  EXPECT_EQ(At(layout->transformFooter), glm::vec3(0.0f, -0.1f, 0.0f));
}

TEST_F(ScreenFittingTest, MissingCameraOrObjectsAreSkipped) {
  ASSERT_NO_FATAL_FAILURE(Start(720, 1440, ScreenOrientation::LandscapeLeft));
  // Clears only the fixer's reference. The camera itself lives on, so its unchanged field of view
  // can be read below.
  fixer->mainCamera.reset();
  engine->Remove(*layout->transformFooter);
  // This frame runs in landscape so that the footer's removal is done before the fit is triggered.
  Frames(1, 0.016f);
  engine->screen().SetOrientation(ScreenOrientation::Portrait);
  Frames(1, 0.016f);
  // The size is still recognised and the header still moves; a missing part skips only its own
  // step.
  EXPECT_TRUE(fixer->IsBigScreenWithoutBottomButtons());
  EXPECT_EQ(camera->fieldOfView, 60.0f);
  EXPECT_EQ(At(layout->transformHeader), glm::vec3(0.0f, 0.027f, 0.0f));
}

TEST_F(ScreenFittingTest, TheRoomHoldsLandscapeAndFitsWhenTurnedUpright) {
  engine->screen().SetSize(828, 1792);
  // Portrait is set on purpose before loading: the room itself has to turn the screen to
  // landscape, or the fit would happen right away.
  engine->screen().SetOrientation(ScreenOrientation::Portrait);
  ASSERT_NO_FATAL_FAILURE(LoadRoom(0.016f));
  SceneObject* baby = engine->FindAny("Baby_Main");
  ASSERT_NE(baby, nullptr);
  GUIFixer* roomFixer = baby->Get<GUIFixer>();
  GUIMain* roomLayout = baby->Get<GUIMain>();
  ASSERT_NE(roomFixer, nullptr);
  ASSERT_NE(roomLayout, nullptr);
  ASSERT_TRUE(roomFixer->mainCamera);
  EXPECT_EQ(roomFixer->mainCamera->object().name(), "Main Camera");
  // Checks that the scene wires up every object the layout moves, since a missing one would be
  // skipped silently.
  for (auto* part : {&roomLayout->transformHeader, &roomLayout->transformFooter, &roomLayout->transformTextLevel,
                     &roomLayout->transformTextName, &roomLayout->transformTextCoins})
    EXPECT_TRUE(*part);
  Frames(3, 0.016f);
  EXPECT_EQ(engine->screen().orientation(), ScreenOrientation::LandscapeLeft);
  EXPECT_FALSE(roomFixer->IsInitialized());
  EXPECT_EQ(roomFixer->mainCamera->fieldOfView, 60.0f);

  engine->screen().SetOrientation(ScreenOrientation::Portrait);
  Frames(1, 0.016f);
  EXPECT_EQ(roomFixer->mainCamera->fieldOfView, 67.0f);
  EXPECT_EQ(At(roomLayout->transformFooter), glm::vec3(0.0f, -0.1f, 0.0f));
}

TEST(ScreenTimeOutTest, TheDisplayNeverSleepsOnceTheSceneStarts) {
  platform::Engine engine;
  engine.SetSceneList({{0, "Test", [](Engine& e) { e.CreateObject("Services").Add<ScreenTimeOut>(); }}});
  // The starting value is checked first, so the later change can only come from the scene.
  ASSERT_EQ(engine.screen().sleepTimeout(), platform::kSleepSystemSetting);
  ASSERT_TRUE(engine.LoadSceneNow(0));
  // Loading alone is not relied on; the component gets its start in this first frame.
  engine.RunFrame(0.016f);
  EXPECT_EQ(engine.screen().sleepTimeout(), platform::kSleepNever);
}

}  // namespace
}  // namespace room
