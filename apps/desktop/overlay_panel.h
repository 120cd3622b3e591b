#pragma once
// The desktop's own panels over the game (the developer overlay, the save
// notice): each in a canvas of its own at a fixed sort order, kept on scene
// loads, built hidden, a backdrop that never takes a press with one label
// inside it. Reference resolution 1280x720, matched halfway between width
// and height, like the game's canvases.
#include <string>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "platform/core/engine.h"
#include "platform/ui/ui.h"

namespace desktop_app {

struct OverlayPanelLayout {
  std::string name;          // the root object's name
  int sortOrder = 0;         // above the game's canvases: > 200
  glm::vec2 anchor{0.5f};    // where the backdrop is pinned on the screen (0..1)
  glm::vec2 position{0.0f};  // reference pixels from that point
  glm::vec2 size{100.0f};    // reference pixels
  float margin = 0.0f;       // reference pixels between the backdrop's edge and the text
  glm::vec4 backColor{0.0f, 0.0f, 0.0f, 0.72f};
  int fontSize = 14;
  glm::vec4 textColor{1.0f};
  platform::TextAlign alignment = platform::TextAlign::UpperLeft;
};

struct OverlayPanel {
  platform::SceneObject* root = nullptr;  // inactive until shown
  platform::Label* label = nullptr;
};

OverlayPanel BuildOverlayPanel(platform::Engine& engine, const OverlayPanelLayout& layout);

}  // namespace desktop_app
