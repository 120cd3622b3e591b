/*
 * Builds a small object tree (canvas root, backdrop, label) from a layout and returns raw pointers
 * to the root and the label, both created through the engine.
 */
#include "overlay_panel.h"

#include "platform/core/scene_object.h"

namespace desktop_app {

OverlayPanel BuildOverlayPanel(platform::Engine& engine, const OverlayPanelLayout& layout) {
  platform::SceneObject& root = engine.CreateObject(layout.name);
  auto& canvas = root.Add<platform::UiCanvas>();
  canvas.referenceResolution = {1280.0f, 720.0f};
  canvas.matchWidthOrHeight = 0.5f;
  canvas.sortOrder = layout.sortOrder;
  engine.KeepOnLoad(root);

  platform::SceneObject& panel = engine.CreateObject("Panel", &root);
  platform::PlaceUiRect(panel, layout.anchor, layout.position, layout.size);
  auto& back = panel.Add<platform::Image>();
  back.color = layout.backColor;
  back.raycastTarget = false;  // these panels watch and tell; they never take a press
  platform::SceneObject& text = engine.CreateObject("Text", &panel);
  // Centred in the backdrop, with the margin taken off both sides: a 400x60 panel with margin 10
  // leaves 380x40 for text.
  platform::PlaceUiRect(text, glm::vec2(0.5f), {0.0f, 0.0f}, layout.size - glm::vec2(2.0f * layout.margin));
  auto& label = text.Add<platform::Label>();
  label.fontSize = layout.fontSize;
  label.color = layout.textColor;
  label.alignment = layout.alignment;
  // Switching off the root alone hides backdrop and label together.
  root.SetActive(false);
  return {&root, &label};
}

}  // namespace desktop_app
