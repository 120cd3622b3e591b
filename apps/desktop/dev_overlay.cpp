/*
 * Smooths the frame time and describes, as text in a panel, the scene and the objects under the
 * pointer. Update takes each frame's duration and, while the panel is shown, calls Refresh once
 * the interval has passed; Toggle calls it directly on showing. Refresh gets the text from
 * Describe, which looks for an interface rectangle and a 3D shape separately and formats both with
 * InspectObject. Attach supplies the engine they all read; until then there is no text to show.
 */
#include "dev_overlay.h"

#include <SDL.h>

#include <cmath>
#include <cstdio>
#include <optional>

#include <glm/vec4.hpp>

#include "overlay_panel.h"
#include "platform/core/json_text.h"
#include "platform/core/scene_object.h"
#include "platform/media/camera.h"
#include "platform/physics/physics3d.h"
#include "platform/scene/scene_json.h"
#include "platform/ui/ui.h"

namespace desktop_app {

using platform::Json;
using platform::SceneObject;

namespace {

// Climbs to the ancestor without a parent; an object with no parent is its own root. TopmostRectAt
// uses this to recognise every part of the overlay by one comparison.
const platform::SceneObject& RootOf(const SceneObject& object) {
  const SceneObject* at = &object;
  while (at->parent()) at = at->parent();
  return *at;
}

// Cut at a character boundary, so a long UTF-8 text never shows half a character.
std::string Shortened(std::string text) {
  // Line breaks become spaces so that a field stays on its own inspector line.
  for (char& c : text)
    if (c == '\n') c = ' ';
  if (text.size() <= DevOverlay::kMaxValueBytes) return text;
  // text[cut] is the first byte to be dropped; while it is a UTF-8 continuation byte the cut moves
  // back. With one ASCII byte followed by three-byte characters, bytes 48 and 47 are
  // continuations, so the cut lands on 46, where a character starts. The ellipsis is added on top
  // of the limit.
  std::size_t cut = DevOverlay::kMaxValueBytes;
  while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
  text.resize(cut);
  return text + "…";
}

// Strings are shown without JSON quotes; other values appear as their JSON text.
std::string ValueText(const Json& value) {
  return Shortened(value.is_string() ? value.get<std::string>() : platform::JsonText(value));
}

void AppendFields(std::string& out, const Json& fields) {
  if (!fields.is_object()) return;
  for (const auto& [key, value] : fields.items()) out += " " + key + "=" + ValueText(value);
}

std::string Number(const char* format, double value) {
  char buffer[32];
  // snprintf never writes past the buffer: a number longer than 31 characters is cut short.
  std::snprintf(buffer, sizeof buffer, format, value);
  return buffer;
}

}  // namespace

void DevOverlay::Attach(platform::Engine& engine) {
  // A second call changes nothing, so there is never more than one panel.
  if (engine_) return;
  engine_ = &engine;
  OverlayPanelLayout layout;
  layout.name = std::string(kObjectName);
  layout.sortOrder = kSortOrder;
  layout.anchor = {0.0f, 1.0f};
  layout.position = {8.0f, -8.0f};
  layout.size = {620.0f, 704.0f};
  layout.margin = 10.0f;
  layout.textColor = {0.85f, 1.0f, 0.85f, 1.0f};
  const OverlayPanel panel = BuildOverlayPanel(engine, layout);
  label_ = platform::Ref<platform::Label>(panel.label);
  root_ = platform::Ref<SceneObject>(panel.root);
}

void DevOverlay::Toggle() {
  shown_ = !shown_;
  if (root_) root_->SetActive(shown_);
  if (shown_) Refresh();
}

bool DevOverlay::TakesEvent(const SDL_Event& event) {
  if (event.type != SDL_KEYDOWN && event.type != SDL_KEYUP) return false;
  if (event.key.keysym.sym != SDLK_F3) return false;
  // Key repeats are swallowed without toggling; otherwise holding F3 would make the panel flicker.
  if (event.type == SDL_KEYDOWN && !event.key.repeat) Toggle();
  return true;
}

void DevOverlay::Update(double frameSeconds) {
  if (!std::isfinite(frameSeconds) || frameSeconds < 0.0) return;
  const double ms = frameSeconds * 1000.0;
  // Zero means no sample yet, so the first frame is taken whole instead of creeping up from 0.
  // After that each frame moves the mean by a tenth of the difference: 16 ms followed by a 26 ms
  // frame gives 17 ms.
  smoothedMs_ = smoothedMs_ <= 0.0 ? ms : smoothedMs_ + (ms - smoothedMs_) * kSmoothing;
  sinceRefresh_ += frameSeconds;
  if (shown_ && sinceRefresh_ >= kRefreshSeconds) Refresh();
}

void DevOverlay::Refresh() {
  sinceRefresh_ = 0.0;
  if (!engine_) return;
  // Kept in text_ as well as in the label, so text() answers even if the label is gone.
  text_ = Describe(engine_->input().pointerPosition(), smoothedMs_);
  if (platform::Label* label = label_.get()) label->text = text_;
}

const SceneObject* DevOverlay::TopmostRectAt(glm::vec2 pixel) const {
  if (!engine_) return nullptr;
  // A scene without buttons has no interface system yet; the order of
  // drawing needs none of its state, and looking must not make one.
  const platform::UiSystem order(*engine_);
  const std::vector<SceneObject*> drawn = order.DrawList();
  // The list is in drawing order, so walking it backwards meets the topmost object first.
  for (auto it = drawn.rbegin(); it != drawn.rend(); ++it) {
    const SceneObject& object = **it;
    // Skips objects without a rectangle and the overlay's own parts, which would otherwise hide
    // whatever lies beneath the panel from the inspector.
    if (!object.Get<platform::UiRect>() || (root_ && &RootOf(object) == root_.get())) continue;
    if (platform::ScreenRect(object).Contains(pixel)) return &object;
  }
  return nullptr;
}

std::string DevOverlay::InspectObject(const SceneObject& object) {
  const Json described = platform::DescribeObject(object);
  // The object's own fields first; its path heads the entry and its
  // transform and components get lines of their own.
  std::string out = object.path() + "\n  Object:";
  for (const auto& [key, value] : described.items())
    if (key != "path" && key != "transform" && key != "components") out += " " + key + "=" + ValueText(value);
  out += "\n  Transform:";
  AppendFields(out, described.at("transform"));
  for (const Json& component : described.at("components")) {
    out += "\n  " + component["type"].get<std::string>() + (component["enabled"].get<bool>() ? ":" : " (disabled):");
    AppendFields(out, component["fields"]);
  }
  return out;
}

std::string DevOverlay::Describe(glm::vec2 pixel, double frameMs) const {
  if (!engine_) return {};
  std::string out = "开发者信息 Developer overlay (F3)\n";
  // A frame time of 0, as before the first frame, shows "-" instead of dividing by zero; 20 ms
  // shows 50.0 fps.
  out += "frame " + Number("%.2f", frameMs) + " ms  " + (frameMs > 0.0 ? Number("%.1f", 1000.0 / frameMs) : "-") +
         " fps\n";
  out += "scene " + std::to_string(engine_->activeSceneIndex()) + " \"" + engine_->activeSceneName() + "\"\n";
  out += "pointer " + Number("%.0f", pixel.x) + ", " + Number("%.0f", pixel.y) + "\n\n";

  const SceneObject* rect = TopmostRectAt(pixel);
  out += "ui  " + (rect ? InspectObject(*rect) : std::string("(none)")) + "\n\n";

  std::optional<platform::RaycastHit> hit;
  platform::Camera* camera = platform::Camera::Main(*engine_);
  // Only a scene that already has 3D physics has shapes to hit.
  if (auto* physics = engine_->FindSystem<platform::Physics3D>(); physics && camera)
    hit = physics->RaycastFromCamera(*camera, pixel);
  // Null both when the ray hit nothing and when the hit's object no longer exists; either way the
  // text says there is no target.
  const SceneObject* target = hit ? hit->object.get() : nullptr;
  out += "3d  ";
  if (!target) return out + (camera ? "(none)" : "(no main camera)");
  // target is non-null only when hit holds a value, so its point and distance can be read here.
  return out + InspectObject(*target) + "\n  hit: point=" + ValueText(platform::ToJson(hit->point)) +
         " distance=" + ValueText(platform::FloatJson(hit->distance));
}

}  // namespace desktop_app
