#pragma once
// Interface parts: screen-space rectangles with labels, images, buttons and
// scroll bars, and the system that turns pointer presses into button clicks.
//
// Placement. Every interface object carries a UiRect. A root interface object
// carries a UiCanvas, which covers the whole screen and scales reference
// pixels to screen pixels. A UiRect is placed in its parent's rectangle:
//   anchor            point of the parent rectangle, 0..1 of its size
//                     ((0, 0) bottom-left, (0.5, 0.5) centre, (1, 1) top-right)
//   anchored position the object's transform local position (x, y), in the
//                     parent's reference pixels, from the anchor to the pivot
//   pivot             point of the own rectangle, 0..1, placed there
//   size              width and height in reference pixels, times the
//                     object's local scale (x, y)
//   stretch           or: the parent's whole rectangle
// A UiRect at the root (no canvas) is placed in the screen, one reference
// pixel per screen pixel. An object without a UiRect spans its parent's
// rectangle (or the screen). Rotations are ignored: rectangles stay upright.
// Because the anchored position is the local position, tweens of the local
// position (tweens.h) move interface objects.
//
// Screen coordinates are pixels with the origin bottom-left and y up, as the
// pointer in input.h.
//
// Drawing order: canvases by sortOrder (higher on top); within one, in the
// hierarchy's order, depth first, a parent below its children and earlier
// siblings below later ones; roots in creation order. Hidden objects
// (inactive, templates, being removed, or below a disabled UiCanvas) are
// neither drawn nor hit.
//
// Headless these parts are state only; a desktop renderer draws DrawList().
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "platform/core/component.h"
#include "platform/core/engine.h"

namespace platform {

// A rectangle in screen pixels: bottom-left corner and size (both >= 0).
struct Rect {
  float x = 0.0f, y = 0.0f, w = 0.0f, h = 0.0f;
  glm::vec2 center() const { return {x + w * 0.5f, y + h * 0.5f}; }
  // Half-open: the left and bottom edges are inside, the right and top are not.
  bool Contains(glm::vec2 p) const { return p.x >= x && p.x < x + w && p.y >= y && p.y < y + h; }
  friend bool operator==(const Rect&, const Rect&) = default;
};

// Placement of an interface object (see the top of this file).
class UiRect : public ComponentOf<UiRect> {
 public:
  static constexpr std::string_view kTypeName = "UiRect";

  glm::vec2 anchor{0.5f};        // 0..1 of the parent rectangle
  glm::vec2 pivot{0.5f};         // 0..1 of the own rectangle
  glm::vec2 size{100.0f, 100.0f};  // reference pixels; negative values are taken as 0
  // Fills the parent's rectangle whatever its shape (a backdrop, a dimmer);
  // anchor, pivot, position, size and local scale are then not used.
  bool stretch = false;

  // The object's local position (x, y), in reference pixels.
  glm::vec2 anchoredPosition() const;
  void SetAnchoredPosition(glm::vec2 position);

  void VisitFields(FieldVisitor& v) override;
};

// Adds a UiRect to `object` pinned by its `anchor` point (which is also its
// pivot) at `position` reference pixels from that point of the parent, with
// `size` in reference pixels: the common way scene builders lay out panels.
UiRect& PlaceUiRect(SceneObject& object, glm::vec2 anchor, glm::vec2 position, glm::vec2 size);

// The root of an interface: covers the screen and scales it.
class UiCanvas : public ComponentOf<UiCanvas> {
 public:
  static constexpr std::string_view kTypeName = "UiCanvas";

  // The screen size the interface is laid out for, in pixels; a component
  // that is not positive takes its default (1280 x 720).
  glm::vec2 referenceResolution{1280.0f, 720.0f};
  // 0: scale by the width ratio, 1: by the height ratio, between: a
  // geometric blend of the two. Clamped to 0..1.
  float matchWidthOrHeight = 0.0f;
  int sortOrder = 0;  // higher canvases draw on top and are hit first

  // Screen pixels per reference pixel for a screen of `width` x `height`.
  float ScaleFactor(int width, int height) const;
  void VisitFields(FieldVisitor& v) override;
};

// Placement of text within its rectangle (labels) or around its object (3D text).
enum class TextAlign {
  UpperLeft, UpperCenter, UpperRight,
  MiddleLeft, MiddleCenter, MiddleRight,
  LowerLeft, LowerCenter, LowerRight,
};
const char* TextAlignName(TextAlign align);

// A text label in the object's rectangle.
class Label : public ComponentOf<Label> {
 public:
  static constexpr std::string_view kTypeName = "Label";

  std::string text;  // UTF-8; "\n" breaks lines
  glm::vec4 color{0.0f, 0.0f, 0.0f, 1.0f};  // rgba 0..1
  int fontSize = 14;  // reference pixels, >= 1
  TextAlign alignment = TextAlign::UpperLeft;
  bool bold = false;

  void VisitFields(FieldVisitor& v) override;
};

// Text placed in the world at the object (drawn facing the camera's forward axis).
class Text3D : public ComponentOf<Text3D> {
 public:
  static constexpr std::string_view kTypeName = "Text3D";

  std::string text;  // UTF-8; "\n" breaks lines
  glm::vec4 color{1.0f};
  float characterSize = 1.0f;  // world units per line height, > 0
  TextAlign anchor = TextAlign::MiddleCenter;  // which point of the text sits at the object
  // Drawn among the transparent surfaces by this order, as a Renderer's
  // sortingOrder: higher draws later (on top), whatever the depth.
  int sortingOrder = 0;

  void VisitFields(FieldVisitor& v) override;
};

// A picture (or a plain colour) filling the object's rectangle.
class Image : public ComponentOf<Image> {
 public:
  static constexpr std::string_view kTypeName = "Image";

  glm::vec4 color{1.0f};     // rgba 0..1, multiplies the sprite; alpha fades
  std::string sprite;        // a named texture; empty: the colour alone
  bool raycastTarget = true;  // blocks and receives presses (see UiSystem)

  // Share of the picture shown, 0..1, filled from the left (clamped; not
  // finite values are taken as 1).
  float fillAmount() const { return fill_; }
  void SetFillAmount(float amount);

  void VisitFields(FieldVisitor& v) override;

 private:
  float fill_ = 1.0f;
};

// A pressable area. A press that starts and ends on the same live,
// interactable button clicks it (UiSystem). Click handlers are code, not
// settings: a template copy of a button starts with none.
class Button : public ComponentOf<Button> {
 public:
  static constexpr std::string_view kTypeName = "Button";

  bool interactable = true;  // a non-interactable button still blocks presses but is never clicked

  Button() = default;
  // Copies `interactable` only: handlers stay with the original.
  Button(const Button& other) : ComponentOf<Button>(other), interactable(other.interactable) {}

  // Adds a handler, run by every later click in the order added. Handlers
  // hold what they need through Ref<> or values: the button may outlive them.
  void AddClickHandler(std::function<void()> handler);
  void RemoveAllClickHandlers() { handlers_.clear(); }
  std::size_t clickHandlerCount() const { return handlers_.size(); }
  // Runs the handlers (of the moment the click began), whatever the button's
  // state: the pointer path checks liveness and interactable before calling
  // this. A handler may hide or remove the button, or change its handlers.
  void Click();

  // True between a press on the button and its release, for drawing.
  bool isPressed() const { return pressed_; }

  void VisitFields(FieldVisitor& v) override;
  void OnEnable() override;
  void OnDisable() override { pressed_ = false; }

 private:
  friend class UiSystem;
  std::vector<std::function<void()>> handlers_;
  bool pressed_ = false;
};

enum class ScrollDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };
const char* ScrollDirectionName(ScrollDirection direction);

// A scroll bar: the handle covers `size` of the track at `value`.
class ScrollBar : public ComponentOf<ScrollBar> {
 public:
  static constexpr std::string_view kTypeName = "ScrollBar";

  ScrollDirection direction = ScrollDirection::BottomToTop;

  // Position 0..1 along the direction (1 at the top for BottomToTop); clamped,
  // not finite values are taken as 0.
  float value() const { return value_; }
  void SetValue(float value);
  // Share of the track the handle covers, 0..1; clamped, not finite values taken as 1.
  float size() const { return size_; }
  void SetSize(float size);

  void VisitFields(FieldVisitor& v) override;

 private:
  float value_ = 0.0f;
  float size_ = 1.0f;
};

// A scroll view: a window onto a taller content, scrolled by the wheel
// (while the pointer is over the view), by dragging inside the view and by
// dragging along its scroll bar. Renderers clip everything below the view
// to the view's rectangle.
//
// Every frame the content (a child pinned at the view's top centre: its
// UiRect is given anchor and pivot (0.5, 1)) is made as tall as its Label's
// text needs at its width (EstimateTextHeight), at least the view's height,
// and moved up by offset(). The scroll bar, when set, shows the visible
// share as its size and the place as its value (1 at the top, BottomToTop);
// a value set on it from outside (a reset to 1) moves the content there.
class ScrollView : public ComponentOf<ScrollView> {
 public:
  static constexpr std::string_view kTypeName = "ScrollView";

  Ref<SceneObject> content;  // the scrolled child; empty: nothing scrolls
  Ref<ScrollBar> scrollBar;  // optional
  float wheelStep = 60.0f;   // reference pixels per wheel notch, > 0

  // Reference pixels the content is scrolled down from its top, 0..maxOffset().
  float offset() const { return offset_; }
  // How far the content reaches below the view, reference pixels (>= 0).
  float maxOffset() const;
  // Scrolls to `offset` reference pixels from the top, clamped to 0..maxOffset().
  void ScrollTo(float offset);

  void OnFrame() override;
  void VisitFields(FieldVisitor& v) override;

 private:
  enum class Drag { None, Content, Bar };
  void FitContent();
  void HandlePointer();
  void Sync();
  float offset_ = 0.0f;
  float shownValue_ = 1.0f;  // the bar value last written
  Drag drag_ = Drag::None;
};

// The height, in reference pixels, that `text` takes at `fontSize` wrapped
// to `width` reference pixels: an estimate that errs on the tall side
// (Latin letters count 0.6 of the font size wide, other scripts 1.0; lines
// are 1.35 font sizes apart), for layouts that must know it without a font.
float EstimateTextHeight(std::string_view text, int fontSize, float width);

// The rectangle of `object` in screen pixels, through its parent chain.
Rect ScreenRect(const SceneObject& object);
// The rectangle drawing of `object` is clipped to: the overlap of the
// rectangles of the live ScrollViews above it; nullopt when none is.
std::optional<Rect> ClipRectOf(const SceneObject& object);

// Scene-builder shorthands: a new object `name` under `parent` (null: a
// root), placed as PlaceUiRect places it, carrying one part.
// An Image of `color` showing `sprite` (empty: a plain rectangle).
SceneObject& CreateUiImage(Engine& engine, std::string name, SceneObject* parent, glm::vec2 anchor,
                           glm::vec2 position, glm::vec2 size, glm::vec4 color, std::string sprite = {});
// A Label showing `text` at `fontSize` in `color`, aligned by `alignment`.
Label& CreateUiLabel(Engine& engine, std::string name, SceneObject* parent, glm::vec2 anchor, glm::vec2 position,
                     glm::vec2 size, std::string text, int fontSize, glm::vec4 color,
                     TextAlign alignment = TextAlign::MiddleCenter);

// Presses and releases of the pointer on buttons, hit tests and drawing order.
// Runs in the physics stage, before the frame steps: a click's handlers run
// before any component's frame step of the frame in which the pointer was
// released. Made by the first button that becomes live.
class UiSystem : public EngineSystem {
 public:
  explicit UiSystem(Engine& engine) : engine_(&engine) {}
  void PhysicsStage(Engine& engine) override;

  // The topmost shown interface object under `pixel` that takes presses: one
  // with an enabled Image whose raycastTarget is set, or an enabled Button.
  // Empty when none.
  Ref<SceneObject> HitTest(glm::vec2 pixel) const;
  // True when the pointer's current position is over such an object, so a
  // game can ignore presses that land on its interface.
  bool IsPointerOverUi() const;
  // The centre of the object's rectangle in screen pixels, for tapping it
  // from a script; nullopt when the object is hidden, has an empty rectangle
  // or its centre lies off the screen.
  std::optional<glm::vec2> ScreenCenterOf(const SceneObject& object) const;
  // Every shown interface object (carrying a UiRect or a UiCanvas), back to front.
  std::vector<SceneObject*> DrawList() const;
  // The button pressed and not yet released, or empty.
  Ref<Button> pressedButton() const { return pressed_; }

 private:
  Button* ButtonAt(glm::vec2 pixel) const;
  void Press(Button* button);
  Engine* engine_;
  Ref<Button> pressed_;
};

}  // namespace platform
