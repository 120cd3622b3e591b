/*
 * Turns the engine's save-failure callback into a strip that times itself out. Attach() registers
 * the callback and builds the hidden panel, Show() fills it and starts the clock, and Update()
 * advances the clock each frame until the strip goes. The sign of shownFor_ is the only record of
 * whether it is showing.
 */
#include "save_notice.h"

#include <cmath>

#include "overlay_panel.h"

namespace desktop_app {

static_assert(SaveNotice::kShownSeconds > 0.0);

void SaveNotice::Attach(platform::Engine& engine, std::ostream& console) {
  // A second call would build a second panel and replace the callback.
  if (root_) return;
  engine.SetSaveFailureNotice([this, &console](const std::string& reason) {
    console << "babycare: " << reason << " (play goes on; later failures are only logged)\n";
    Show(reason);
  });
  OverlayPanelLayout layout;
  layout.name = std::string(kObjectName);
  layout.sortOrder = kSortOrder;
  layout.anchor = {0.5f, 0.0f};
  layout.position = {0.0f, 12.0f};
  layout.size = {1100.0f, 40.0f};
  layout.margin = 4.0f;
  layout.backColor = {0.45f, 0.08f, 0.08f, 0.85f};
  layout.fontSize = 15;
  layout.alignment = platform::TextAlign::MiddleCenter;
  const OverlayPanel panel = BuildOverlayPanel(engine, layout);
  label_ = platform::Ref<platform::Label>(panel.label);
  root_ = platform::Ref<platform::SceneObject>(panel.root);
}

void SaveNotice::Show(const std::string& reason) {
  text_ = std::string(kLead) + reason;
  if (platform::Label* label = label_.get()) label->text = text_;
  if (root_) root_->SetActive(true);
  // Zero already counts as shown; another Show() restarts the full time.
  shownFor_ = 0.0;
}

void SaveNotice::Update(double frameSeconds) {
  if (!shown() || !std::isfinite(frameSeconds) || frameSeconds < 0.0) return;
  shownFor_ += frameSeconds;
  if (shownFor_ < kShownSeconds) return;
  // Negative again, so later Update() calls return at once.
  shownFor_ = -1.0;
  if (root_) root_->SetActive(false);
}

}  // namespace desktop_app
