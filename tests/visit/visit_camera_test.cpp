// The visit cameras: following their baby inside the room's bounds, pressing
// the disconnect buttons, and their screen fitting.
#include "visit/network_camera_movement.h"

#include <algorithm>
#include <string>

#include <gtest/gtest.h>

#include "care/main.h"
#include "platform/core/engine.h"
#include "platform/media/camera.h"
#include "platform/physics/shapes3d.h"
#include "visit/network_button.h"

namespace visit {
namespace {

// One scene: "Main" with the household, two babies and a camera named `camera`.
struct CameraScene {
  // The screen size is set before the scene loads, because the fitting test reads the field of
  // view straight after construction. The one frame run here lets the components act once, so a
  // test starts with the camera already placed.
  explicit CameraScene(std::string camera, glm::ivec2 screen = {1280, 720}) {
    engine.screen().SetSize(screen.x, screen.y);
    // The camera name is captured by value because the scene list keeps this function beyond the
    // constructor's parameters.
    engine.SetSceneList({{0, "Room", [camera](platform::Engine& e) {
                            auto& main = e.CreateObject("Main");
                            main.Add<care::Main>();
                            auto& host = e.CreateObject("Baby_Host");
                            auto& guest = e.CreateObject("Baby_Guest");
                            guest.transform().SetPosition({1.0f, 0.0f, 0.5f});
                            auto& o = e.CreateObject(camera);
                            auto& follow = o.Add<NetworkCameraMovement>();
                            follow.babyHost = &host;
                            follow.babyGuest = &guest;
                            o.Add<GUIFixerNetworking>().mainCamera = &o.Add<platform::Camera>();
                          }}});
    engine.LoadSceneNow(0).ExpectOk("the scene is in the list");
    engine.RunFrame(0.02f);
  }
  // The lookup result is dereferenced unchecked, so the name must belong to an object in the
  // scene.
  platform::SceneObject& object(const char* name) { return *engine.FindAny(name); }
  platform::Engine engine;
};

// The unclamped target is the baby's x minus 3.1 and z plus 0.1, at a fixed height of 3. A baby at
// x 1.0, z 0.4 gives -2.1 and 0.5. One at 9, 9 gives 5.9 and 9.1, cut to 3.0 and 2.4; one at -9,
// -9 gives -12.1 and -8.9, raised to -4.5 and -1.5. The differing baby heights show that y is
// ignored.
TEST(VisitCamera, FollowsItsOwnBabyAndStaysInsideTheRoom) {
  const struct {
    glm::vec3 baby;
    glm::vec3 camera;
  } cases[] = {
      {{1.0f, -0.4f, 0.4f}, {-2.1f, 3.0f, 0.5f}},    // inside: behind the baby, at height 3
      {{9.0f, 0.0f, 9.0f}, {3.0f, 3.0f, 2.4f}},      // far side: clamped to the maxima
      {{-9.0f, 2.0f, -9.0f}, {-4.5f, 3.0f, -1.5f}},  // near side: clamped to the minima
  };
  for (const auto& c : cases) {
    CameraScene scene("Baby_Host_Camera");
    scene.object("Baby_Host").transform().SetPosition(c.baby);
    scene.engine.RunFrame(0.02f);
    const glm::vec3 at = scene.object("Baby_Host_Camera").transform().position();
    EXPECT_NEAR(at.x, c.camera.x, 1e-5f);
    EXPECT_FLOAT_EQ(at.y, 3.0f);
    EXPECT_NEAR(at.z, c.camera.z, 1e-5f);
  }
  // The guest camera follows the guest baby; a camera of another name follows nothing.
  CameraScene guest("Baby_Guest_Camera");
  // The constructor's single frame is enough here: the guest baby stands at x 1.0 from the start.
  EXPECT_NEAR(guest.object("Baby_Guest_Camera").transform().position().x, 1.0f - 3.1f, 1e-5f);
  CameraScene other("Some_Camera");
  EXPECT_EQ(other.object("Some_Camera").Get<NetworkCameraMovement>()->baby.get(), nullptr);
}

TEST(VisitCamera, LooksAtTheBabyFromWhereItStoodBeforeItMoves) {
  CameraScene scene("Baby_Host_Camera");
  platform::Transform& camera = scene.object("Baby_Host_Camera").transform();
  // Copied by value before the next frame, since that frame moves the camera and the old position
  // is needed for the expected aim.
  const glm::vec3 before = camera.position();
  scene.object("Baby_Host").transform().SetPosition({2.0f, 0.0f, 1.0f});
  scene.engine.RunFrame(0.02f);
  // The view lags the move by a frame: it was aimed from `before`.
  const glm::vec3 aim = glm::normalize(glm::vec3(2.0f, 0.0f, 1.0f) - before);
  // Both vectors have unit length, so 0.9999 allows less than one degree of error. Aiming after
  // the move would look from (-1.1, 3, 1.1) along (3.1, -3, -0.1), a clearly steeper line that
  // fails this check.
  EXPECT_GT(glm::dot(camera.forward(), aim), 0.9999f);
}

TEST(VisitCameraFitting, SetsTheVisitsFieldsOfViewByScreenWhenEnabled) {
  const struct {
    glm::ivec2 screen;
    float fov;
  } cases[] = {{{1280, 720}, 66.0f}, {{828, 1792}, 69.0f}, {{800, 600}, 60.0f}};
  for (const auto& c : cases) {
    CameraScene scene("Baby_Host_Camera", c.screen);
    auto& camera = *scene.object("Baby_Host_Camera").Get<platform::Camera>();
    EXPECT_FLOAT_EQ(camera.fieldOfView, c.fov) << c.screen.x << " x " << c.screen.y;
    // Both values are logged whichever one the screen selects, even for 800 x 600, which ends at
    // 60 and uses neither. Each case has its own engine, so lines from an earlier case cannot
    // satisfy the search.
    const auto lines = scene.engine.log().TakeLines();
    EXPECT_NE(std::find(lines.begin(), lines.end(), "fovBigScreenWithoutBottomButtonsValue: 66"), lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "foviPhoneXrValue: 69"), lines.end());
  }
}

// The disconnect buttons, pressed through the camera's ray.
class DisconnectButtons : public ::testing::Test {
 protected:
  DisconnectButtons() {
    engine.SetSceneList({{0, "Room", [](platform::Engine& e) {
                            auto& main = e.CreateObject("Main");
                            auto& stats = main.Add<care::Main>();
                            auto& camera = e.CreateObject("Camera");
                            camera.Add<platform::Camera>();
                            // An object named plain "Camera" is given no baby to follow, so it
                            // stays put and the buttons keep their place on screen between taps.
                            camera.Add<NetworkCameraMovement>();
                            auto& form = e.CreateObject("Form");
                            stats.disconnectForms.emplace_back(&form);
                            for (std::string_view name : {kButtonDisconnect, kButtonDisconnectCancel}) {
                              auto& b = e.CreateObject(std::string(name), &camera);
                              // The buttons are children of the camera, 4 units along its forward
                              // axis and one unit to either side, so a ray through one does not
                              // meet the other.
                              b.transform().SetLocalPosition({name == kButtonDisconnect ? -1.0f : 1.0f, 0.0f, 4.0f});
                              b.transform().SetLocalScale({0.6f, 0.3f, 1.0f});
                              b.Add<platform::BoxShape>().isTrigger = true;
                              b.Add<NetworkButton>();
                            }
                          }}});
    engine.LoadSceneNow(0).ExpectOk("the scene is in the list");
    engine.RunFrame(0.02f);
    // The form is hidden only after the first frame, giving the test a known start in which a
    // shown form can come only from the button's command.
    engine.FindAny("Form")->SetActive(false);
  }
  // Projects the button's world position to a screen point and holds the pointer there for one
  // frame, so the press goes through the camera's ray. The release is fed after that frame and is
  // seen only when the caller runs another.
  void Tap(const char* button) {
    const auto* camera = engine.FindAny("Camera")->Get<platform::Camera>();
    const glm::vec3 at = camera->WorldToScreenPoint(engine.FindAny(button)->transform().position());
    engine.input().FeedPointerDown({at.x, at.y});
    engine.RunFrame(0.02f);
    engine.input().FeedPointerUp();
  }
  bool FormShown() { return engine.FindAny("Form")->activeSelf(); }
  platform::Engine engine;
};

TEST_F(DisconnectButtons, APressShrinksTheButtonWhichRunsItsCommandOnceGrownBack) {
  Tap("Button_Disconnect");
  auto& button = *engine.FindAny("Button_Disconnect")->Get<NetworkButton>();
  EXPECT_TRUE(button.isClicked);
  EXPECT_FALSE(FormShown());
  for (int i = 0; i < 25; ++i) engine.RunFrame(0.02f);  // 0.5 s: the height is back, the width is not
  EXPECT_TRUE(button.isClicked);
  EXPECT_FALSE(FormShown());
  // Six more frames bring the time since the tap to 0.62 s. By then the width of 0.6, twice the
  // height of 0.3, has grown back too; only then does the click flag clear and the form appear.
  for (int i = 0; i < 6; ++i) engine.RunFrame(0.02f);
  EXPECT_FALSE(button.isClicked);
  EXPECT_TRUE(FormShown());
  // The width must return to exactly its starting value, or repeated presses would slowly change
  // the button's size.
  EXPECT_FLOAT_EQ(engine.FindAny("Button_Disconnect")->transform().localScale().x, 0.6f);

  // The form is still shown from the first half, so finding it hidden afterwards proves that the
  // cancel command ran. Forty frames are 0.8 s, more than the 0.62 s allowed for the first button.
  Tap("Button_Disconnect_Cancel");
  for (int i = 0; i < 40; ++i) engine.RunFrame(0.02f);
  EXPECT_FALSE(FormShown());
}

}  // namespace
}  // namespace visit
