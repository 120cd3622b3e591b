/*
 * Shows a title, a short notice and one button, all leading to the room scene. The button and the
 * back key both end in ComingSoon::BackToRoom, which acts on the first request only.
 * BuildComingSoonScene creates the controller before the button, because the click handler holds a
 * reference to it.
 */
#include "app/coming_soon_scene.h"

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "app/game_scenes.h"
#include "platform/camera.h"
#include "platform/input.h"
#include "platform/ui.h"
#include "publisher/ad_empty.h"

namespace app {

using platform::SceneObject;

// The flag is never reset, so a click and a back key in the same frame still start one load.
void ComingSoon::BackToRoom() {
  if (leaving_) return;
  leaving_ = true;
  platform::Engine* engine = &this->engine();
  publisher::AdEmpty* ads = publisher::AdEmpty::Instance(*engine);
  // Captures the engine rather than this component, so a delayed call does not rely on the
  // component still existing.
  const auto toRoom = [engine] { engine->log().IfFailed(engine->LoadScene(kRoomScene), "going back to the room"); };
  // The room is loaded directly when there is no ad facade or DelayLoad returns false; otherwise
  // the load is left to the callback.
  if (!ads || !ads->DelayLoad(ads->Loading1, toRoom)) toRoom();
}

void ComingSoon::OnFrame() {
  if (engine().input().GetKeyDown(platform::Key::Back)) BackToRoom();
}

void ComingSoon::VisitFields(platform::FieldVisitor& v) { v.ReadOnly("leaving", leaving_); }

namespace {

SceneObject& Text(platform::Engine& engine, std::string name, SceneObject& parent, glm::vec2 position,
                  glm::vec2 size, std::string text, int fontSize) {
  return platform::CreateUiLabel(engine, std::move(name), &parent, {0.5f, 0.5f}, position, size, std::move(text),
                                 fontSize, {0.18f, 0.16f, 0.22f, 1.0f}, platform::TextAlign::UpperLeft)
      .object();
}

}  // namespace

void BuildComingSoonScene(platform::Engine& engine, const std::string& title) {
  SceneObject& cameraObject = engine.CreateObject("Coming_Soon_Camera");
  cameraObject.SetTag("MainCamera");
  cameraObject.Add<platform::Camera>().backgroundColor = {0.85f, 0.92f, 0.98f, 1.0f};

  SceneObject& controller = engine.CreateObject("Coming_Soon");
  auto& soon = controller.Add<ComingSoon>();

  SceneObject& canvas = engine.CreateObject("Coming_Soon_Canvas");
  canvas.Add<platform::UiCanvas>().matchWidthOrHeight = 0.5f;
  Text(engine, "Coming_Soon_Title", canvas, {0.0f, 120.0f}, {900.0f, 80.0f}, title, 56);
  Text(engine, "Coming_Soon_Text", canvas, {0.0f, 20.0f}, {900.0f, 80.0f},
       "This game is not in this version yet.\nYour baby is waiting for you in the room.", 30);
  SceneObject& back = engine.CreateObject("Back_To_Room", &canvas);
  platform::PlaceUiRect(back, {0.5f, 0.5f}, {0.0f, -120.0f}, {320.0f, 80.0f});
  back.Add<platform::Image>().color = {1.0f, 0.86f, 0.62f, 1.0f};
  // The handler goes through a Ref and tests it, so a click after the controller is gone does
  // nothing.
  back.Add<platform::Button>().AddClickHandler([target = platform::Ref<ComingSoon>(&soon)] {
    if (ComingSoon* s = target.get()) s->BackToRoom();
  });
  Text(engine, "Back_To_Room_Label", back, {0.0f, 0.0f}, {320.0f, 80.0f}, "Back to the room", 30);
}

}  // namespace app
