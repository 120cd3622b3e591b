#include "save_notice.h"

#include <cmath>

#include "platform/scene_object.h"
#include "platform/ui.h"

namespace desktop_app {

static_assert(SaveNotice::kShownSeconds > 0.0);

void SaveNotice::Attach(platform::Engine& engine, std::ostream& console) {
  if (root_) return;
  engine.SetSaveFailureNotice([this, &console](const std::string& reason) {
    console << "babycare: " << reason << " (play goes on; later failures are only logged)\n";
    Show(reason);
  });
  platform::SceneObject& root = engine.CreateObject(std::string(kObjectName));
  auto& canvas = root.Add<platform::UiCanvas>();
  canvas.referenceResolution = {1280.0f, 720.0f};
  canvas.matchWidthOrHeight = 0.5f;
  canvas.sortOrder = kSortOrder;
  engine.KeepOnLoad(root);

  platform::SceneObject& strip = engine.CreateObject("Strip", &root);
  platform::PlaceUiRect(strip, {0.5f, 0.0f}, {0.0f, 12.0f}, {1100.0f, 40.0f});
  auto& back = strip.Add<platform::Image>();
  back.color = {0.45f, 0.08f, 0.08f, 0.85f};
  back.raycastTarget = false;  // a notice, never in the way of a press
  platform::SceneObject& text = engine.CreateObject("Text", &strip);
  platform::PlaceUiRect(text, glm::vec2(0.5f), {0.0f, 0.0f}, {1080.0f, 32.0f});
  auto& label = text.Add<platform::Label>();
  label.fontSize = 15;
  label.color = {1.0f, 1.0f, 1.0f, 1.0f};
  label.alignment = platform::TextAlign::MiddleCenter;
  label_ = platform::Ref<platform::Label>(&label);
  root.SetActive(false);
  root_ = platform::Ref<platform::SceneObject>(&root);
}

void SaveNotice::Show(const std::string& reason) {
  text_ = std::string(kLead) + reason;
  if (platform::Label* label = label_.get()) label->text = text_;
  if (root_) root_->SetActive(true);
  shownFor_ = 0.0;
}

void SaveNotice::Update(double frameSeconds) {
  if (!shown() || !std::isfinite(frameSeconds) || frameSeconds < 0.0) return;
  shownFor_ += frameSeconds;
  if (shownFor_ < kShownSeconds) return;
  shownFor_ = -1.0;
  if (root_) root_->SetActive(false);
}

}  // namespace desktop_app
