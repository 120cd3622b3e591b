// The developer overlay: F3 toggles it, it shows the frame time and the
// scene, and inspects the interface rectangle and the 3D shape under the
// pointer without ever taking a press itself.
#include "dev_overlay.h"

#include <SDL.h>

#include <cmath>
#include <ostream>
#include <string>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "desktop_app_fixture.h"
#include "platform/media/camera.h"
#include "platform/physics/shapes3d.h"

namespace desktop_app {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;
using testing::DesktopAppTest;

// A camera at -10 on z looking along +z at a crate off to the right, and
// an interface badge in the top-left corner, under the overlay's own panel.
void InspectedScene(platform::Engine& e) {
  platform::SceneObject& camera = e.CreateObject("Main Camera");
  camera.SetTag("MainCamera");
  camera.transform().SetPosition({0.0f, 0.0f, -10.0f});
  camera.Add<platform::Camera>();
  platform::SceneObject& crate = e.CreateObject("Crate");
  crate.transform().SetPosition({3.0f, 0.0f, 0.0f});
  crate.Add<platform::BoxShape>();
  platform::SceneObject& hud = e.CreateObject("Hud");
  hud.Add<platform::UiCanvas>();
  platform::SceneObject& badge = e.CreateObject("Badge", &hud);
  // The offset counts from the canvas's top-left anchor with y growing upwards, so the badge
  // covers x 100 to 220 and y 340 to 420. Its centre, (160, 380), is the pixel the tests point at.
  platform::PlaceUiRect(badge, {0.0f, 1.0f}, {100.0f, -300.0f}, {120.0f, 80.0f});
  badge.Add<platform::Image>().color = {0.2f, 0.4f, 0.6f, 1.0f};
}

class DevOverlayTest : public DesktopAppTest {
 protected:
  // The scene has to be running first, since Attach is given the live engine.
  void SetUp() override {
    Start({{0, "Inspected", InspectedScene}});
    overlay.Attach(*engine);
  }
  void PointAt(glm::vec2 pixel) {
    engine->input().FeedPointerMove(pixel);
    Frames(1);
  }
  // Projects the crate's centre through the scene's own camera, so the tests hold no pixel that
  // depends on the view. The depth in z is dropped. It needs a loaded scene, as the main camera is
  // dereferenced unchecked.
  glm::vec2 CratePixel() {
    const glm::vec3 seen = platform::Camera::Main(*engine)->WorldToScreenPoint({3.0f, 0.0f, 0.0f});
    return {seen.x, seen.y};
  }
  // As a member of the derived fixture, it is destroyed before the members of DesktopAppTest.
  DevOverlay overlay;
};

struct InspectCase {
  const char* name;
  enum Where { Badge, Crate, Nothing, UnderThePanelOnly } where;
  const char* ui;   // expected after "ui  "
  const char* in3d;  // expected after "3d  "
};
// GoogleTest finds this by argument-dependent lookup and prints the case name instead of raw
// bytes.
void PrintTo(const InspectCase& c, std::ostream* out) { *out << c.name; }

class OverlayInspectTest : public DevOverlayTest, public ::testing::WithParamInterface<InspectCase> {};

TEST_P(OverlayInspectTest, ShowsWhatLiesUnderThePointer) {
  const InspectCase& c = GetParam();
  // The pixel is worked out here and not in the parameter list, because parameters are built
  // before SetUp, when CratePixel has no engine to ask.
  const glm::vec2 pixel = c.where == InspectCase::Badge       ? glm::vec2(160.0f, 380.0f)
                          : c.where == InspectCase::Crate     ? CratePixel()
                          : c.where == InspectCase::Nothing   ? glm::vec2(1200.0f, 50.0f)
                                                              : glm::vec2(30.0f, 690.0f);
  PointAt(pixel);
  // Toggling on fills the text at once, for the pointer position already fed, so no Update is
  // needed before reading it.
  overlay.Toggle();
  const std::string& text = overlay.text();
  EXPECT_THAT(text, HasSubstr("scene 0 \"Inspected\""));
  EXPECT_THAT(text, HasSubstr(std::string("ui  ") + c.ui));
  EXPECT_THAT(text, HasSubstr(std::string("3d  ") + c.in3d));
  EXPECT_THAT(text, Not(HasSubstr("DevOverlay/"))) << "the overlay never inspects itself";
}

// The lambda's result becomes part of the test name, so each case name must be unique and free of
// spaces.
INSTANTIATE_TEST_SUITE_P(
    Positions, OverlayInspectTest,
    ::testing::Values(InspectCase{"Badge", InspectCase::Badge, "Hud/Badge\n  Object: name=Badge active=true", "(none)"},
                      InspectCase{"Crate", InspectCase::Crate, "(none)", "Crate\n  Object: name=Crate"},
                      InspectCase{"Nothing", InspectCase::Nothing, "(none)", "(none)"},
                      InspectCase{"UnderThePanelOnly", InspectCase::UnderThePanelOnly, "(none)", "(none)"}),
    [](const auto& info) { return std::string(info.param.name); });

// The line of `text` that starts with `head`, or empty.
std::string LineOf(const std::string& text, const std::string& head) {
  // The leading newline ties the match to the start of a line, which also means the very first
  // line of the text is never found.
  const std::size_t at = text.find("\n" + head);
  if (at == std::string::npos) return {};
  // Searching from at + 1 steps over the newline just matched. For "a\nbc\nd" and head "b", at is
  // 1 and end is 4, so the result is the 2 characters from index 2, "bc".
  const std::size_t end = text.find('\n', at + 1);
  return text.substr(at + 1, end == std::string::npos ? std::string::npos : end - at - 1);
}

TEST_F(DevOverlayTest, InspectorListsEveryPartWithTheFieldsOfADump) {
  PointAt({160.0f, 380.0f});
  overlay.Toggle();
  const std::string& text = overlay.text();
  EXPECT_THAT(LineOf(text, "  Transform:"), HasSubstr(" localPosition=[100.0,-300.0,0.0]"));
  const std::string rect = LineOf(text, "  UiRect:");
  // The space before each name keeps it from matching the tail of a longer field name.
  for (const char* field : {" anchor=[0.0,1.0]", " size=[120.0,80.0]", " screenRect=[100.0,340.0,120.0,80.0]"})
    EXPECT_THAT(rect, HasSubstr(field));
  const std::string image = LineOf(text, "  Image:");
  for (const char* field : {" color=[0.2,0.4,0.6,1.0]", " sprite= ", " raycastTarget=true"})
    EXPECT_THAT(image, HasSubstr(field));

  PointAt(CratePixel());
  // The overlay is already shown and a second Toggle would hide it, so a full refresh interval is
  // passed to get new text.
  overlay.Update(DevOverlay::kRefreshSeconds);
  EXPECT_THAT(LineOf(overlay.text(), "  BoxShape:"), HasSubstr(" size=[1.0,1.0,1.0]"));
  EXPECT_THAT(LineOf(overlay.text(), "  hit:"), HasSubstr(" point=["));
}

TEST_F(DevOverlayTest, TextIsRebuiltAtMostFourTimesASecond) {
  PointAt({1200.0f, 50.0f});
  overlay.Toggle();
  // A copy, since a reference would follow the rebuild and compare equal to itself.
  const std::string first = overlay.text();
  PointAt({160.0f, 380.0f});
  // Two steps make 0.2 s, short of a quarter second, so the old text stays though the pointer has
  // moved. The third brings the sum to 0.25 s.
  overlay.Update(0.1);
  overlay.Update(0.1);
  EXPECT_EQ(overlay.text(), first);
  overlay.Update(0.05);
  EXPECT_NE(overlay.text(), first);
  EXPECT_THAT(overlay.text(), HasSubstr("Hud/Badge"));
}

TEST_F(DevOverlayTest, FrameTimeIsSmoothedAndBadDurationsAreIgnored) {
  // The first duration is taken whole. The next moves the average a tenth of the way: 20 + 0.1 *
  // (30 - 20) = 21 ms, shown as 1000 / 21 = 47.6 fps. The overlay is still hidden here, so
  // smoothing doesn't wait for it to be shown.
  overlay.Update(0.020);
  EXPECT_DOUBLE_EQ(overlay.frameMilliseconds(), 20.0);
  overlay.Update(0.030);
  EXPECT_NEAR(overlay.frameMilliseconds(), 21.0, 1e-9);
  overlay.Update(-1.0);
  overlay.Update(std::nan(""));
  EXPECT_NEAR(overlay.frameMilliseconds(), 21.0, 1e-9);
  overlay.Toggle();
  EXPECT_THAT(overlay.text(), HasSubstr("frame 21.00 ms  47.6 fps"));
}

TEST_F(DevOverlayTest, F3TogglesAndNeverReachesTheGameWhileOtherKeysPassOn) {
  auto key = [&](Uint32 type, SDL_Keycode code, int repeat = 0) {
    SDL_Event event{};
    event.type = type;
    event.key.keysym.sym = code;
    event.key.repeat = static_cast<Uint8>(repeat);
    return overlay.TakesEvent(event);
  };
  // FindAny reaches the root while it is inactive, as the check below confirms.
  platform::SceneObject* root = engine->FindAny(DevOverlay::kObjectName);
  ASSERT_NE(root, nullptr);
  EXPECT_FALSE(root->activeSelf());
  EXPECT_TRUE(key(SDL_KEYDOWN, SDLK_F3));
  EXPECT_TRUE(overlay.shown());
  EXPECT_TRUE(root->activeSelf());
  EXPECT_TRUE(key(SDL_KEYDOWN, SDLK_F3, 1));  // held: no second toggle
  // The release is taken as well, so the game doesn't see a key come up that it never saw go down.
  EXPECT_TRUE(key(SDL_KEYUP, SDLK_F3));
  EXPECT_TRUE(overlay.shown());
  EXPECT_FALSE(key(SDL_KEYDOWN, SDLK_ESCAPE));
  EXPECT_FALSE(key(SDL_KEYDOWN, SDLK_F4));
  EXPECT_TRUE(key(SDL_KEYDOWN, SDLK_F3));
  EXPECT_FALSE(overlay.shown());
  EXPECT_FALSE(root->activeSelf());
}

TEST_F(DevOverlayTest, TheShownOverlayTakesNoPressAndSurvivesASceneLoad) {
  overlay.Toggle();
  Frames(1);
  // The same pixel as the UnderThePanelOnly case: no scene interface lies there, so a hit could
  // come only from the overlay.
  EXPECT_FALSE(engine->Use<platform::UiSystem>().HitTest({30.0f, 690.0f}));
  ASSERT_TRUE(engine->LoadSceneNow(0));
  Frames(1);
  ASSERT_NE(engine->Find(DevOverlay::kObjectName), nullptr);
  overlay.Update(DevOverlay::kRefreshSeconds);
  EXPECT_THAT(overlay.text(), HasSubstr("scene 0 \"Inspected\""));
}

}  // namespace
}  // namespace desktop_app
