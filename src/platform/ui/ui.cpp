/*
 * Works out where interface objects lie on the screen and turns pointer input into scrolling and
 * button clicks. A rectangle is computed on demand by walking up the parents to a canvas or the
 * screen; clipping, hit tests and dragging share that path, and nothing is cached. The hierarchy
 * is flattened into a back-to-front list, which hit tests read in reverse, so the object on top
 * gets the press. A press is remembered until the release, which clicks only on the same button.
 * Scroll views fit their content, apply input, then write positions back, in that order.
 */
#include "platform/ui/ui.h"

#include <algorithm>
#include <cmath>

#include "platform/core/input.h"
#include "platform/core/scene_object.h"

namespace platform {

namespace {

// The finite check comes first because std::clamp would pass a NaN through; infinities take the
// fallback too, not the nearer bound.
float Clamp01(float v, float fallback) { return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : fallback; }

// A rectangle and the screen pixels per reference pixel inside it.
struct Placement {
  Rect rect;
  glm::vec2 scale{1.0f};
};

Placement ScreenPlacement(const Screen& screen) {
  return {Rect{0.0f, 0.0f, static_cast<float>(screen.width()), static_cast<float>(screen.height())}, glm::vec2(1.0f)};
}

// Recurses to the root first, then places each level in its parent's result. With a 1280 x 720
// parent at scale 1, anchor and pivot (0.5, 0.5), position (0, 100) and size 200 x 50, the pivot
// lands at (640, 460) and the corner at (540, 435).
Placement Place(const SceneObject& object) {
  const Screen& screen = object.engine().screen();
  // A canvas ends the walk: it covers the screen whatever lies above it, and its own transform is
  // not read.
  if (const UiCanvas* canvas = object.Get<UiCanvas>()) {
    Placement p = ScreenPlacement(screen);
    p.scale = glm::vec2(canvas->ScaleFactor(screen.width(), screen.height()));
    return p;
  }
  const Placement parent = object.parent() ? Place(*object.parent()) : ScreenPlacement(screen);
  const UiRect* ui = object.Get<UiRect>();
  // The parent's scale is handed on as well, so this object's local scale does not reach its
  // children here.
  if (!ui || ui->stretch) return parent;

  const glm::vec3 local = object.transform().localPosition();
  const glm::vec3 localScale = object.transform().localScale();
  const glm::vec2 ownScale = parent.scale * glm::vec2(localScale.x, localScale.y);
  const glm::vec2 anchorPx = glm::vec2(parent.rect.x, parent.rect.y) +
                             ui->anchor * glm::vec2(parent.rect.w, parent.rect.h);
  // The offset uses the parent's scale, not ownScale, so scaling an object resizes it about its
  // pivot without moving the pivot.
  const glm::vec2 pivotPx = anchorPx + glm::vec2(local.x, local.y) * parent.scale;
  const glm::vec2 size = glm::max(ui->size, glm::vec2(0.0f)) * ownScale;
  glm::vec2 corner = pivotPx - ui->pivot * size;
  // A mirrored (negative) scale flips the rectangle over its pivot; keep it upright.
  glm::vec2 extent = size;
  // With pivot 0 at x = 100 and a width of -50, the corner becomes 50 and the width 50. ownScale
  // keeps its sign, so the offsets of children stay mirrored.
  for (int axis = 0; axis < 2; ++axis) {
    if (extent[axis] < 0.0f) {
      corner[axis] += extent[axis];
      extent[axis] = -extent[axis];
    }
  }
  return {Rect{corner.x, corner.y, extent.x, extent.y}, ownScale};
}

bool HiddenObject(const SceneObject& o) { return o.isTemplate() || !o.activeInHierarchy() || o.isBeingRemoved(); }

bool UnderDisabledCanvas(const SceneObject& o) {
  // Starts at the object itself, so a canvas that is disabled hides its own object too.
  for (const SceneObject* at = &o; at; at = at->parent())
    if (const UiCanvas* c = at->Get<UiCanvas>(); c && !c->enabled()) return true;
  return false;
}

bool Shown(const SceneObject& o) { return !HiddenObject(o) && !UnderDisabledCanvas(o); }

bool TakesPresses(const SceneObject& o) {
  for (const Image* image : o.GetAll<Image>())
    if (image->isLive() && image->raycastTarget) return true;
  for (const Button* button : o.GetAll<Button>())
    if (button->isLive()) return true;
  return false;
}

struct DrawItem {
  SceneObject* object;
  int sortOrder;
};

// Appends parents before children, which puts children on top. An early return drops the whole
// subtree, so descendants need no check of their ancestors.
void CollectDrawn(SceneObject& o, int sortOrder, std::vector<DrawItem>& out) {
  if (!o.activeSelf() || o.isBeingRemoved() || o.isTemplate()) return;
  if (const UiCanvas* canvas = o.Get<UiCanvas>()) {
    if (!canvas->enabled()) return;
    // Changes this call's copy only: the canvas's order holds for its subtree, not for its
    // siblings.
    sortOrder = canvas->sortOrder;
  }
  // An object with neither part is left out, but its children are still visited.
  if (o.Get<UiRect>() || o.Get<UiCanvas>()) out.push_back({&o, sortOrder});
  for (SceneObject* child : o.children()) CollectDrawn(*child, sortOrder, out);
}

}  // namespace

// ---------------------------------------------------------------- parts

glm::vec2 UiRect::anchoredPosition() const {
  const glm::vec3 p = transform().localPosition();
  return {p.x, p.y};
}

void UiRect::SetAnchoredPosition(glm::vec2 position) {
  const glm::vec3 p = transform().localPosition();
  // Keeps z, which placement ignores but the transform still holds.
  transform().SetLocalPosition({position.x, position.y, p.z});
}

void UiRect::VisitFields(FieldVisitor& v) {
  v.Field("anchor", anchor);
  v.Field("pivot", pivot);
  v.ReadOnly("anchoredPosition", [&] { return anchoredPosition(); });
  v.Field("size", size);
  v.Field("stretch", stretch);
  v.ReadOnly("screenRect", [&] {
    const Rect r = ScreenRect(object());
    return Json::array({FloatJson(r.x), FloatJson(r.y), FloatJson(r.w), FloatJson(r.h)});
  });
}

float UiCanvas::ScaleFactor(int width, int height) const {
  // One unusable component replaces the whole reference, which keeps the divisions below away from
  // zero and the default's proportions intact.
  const bool usable = std::isfinite(referenceResolution.x) && std::isfinite(referenceResolution.y) &&
                      referenceResolution.x > 0.0f && referenceResolution.y > 0.0f;
  const glm::vec2 reference = usable ? referenceResolution : glm::vec2(1280.0f, 720.0f);
  const float match = Clamp01(matchWidthOrHeight, 0.0f);
  // Blending the logarithms keeps a half-way match fair to both ratios:
  // doubling one side and halving the other leaves the scale at 1.
  const float logWidth = std::log2(static_cast<float>(std::max(width, 1)) / reference.x);
  const float logHeight = std::log2(static_cast<float>(std::max(height, 1)) / reference.y);
  return std::exp2(logWidth + (logHeight - logWidth) * match);
}

void UiCanvas::VisitFields(FieldVisitor& v) {
  v.Field("referenceResolution", referenceResolution);
  v.Field("matchWidthOrHeight", matchWidthOrHeight);
  v.Field("sortOrder", sortOrder);
  v.ReadOnly("scaleFactor", [&] {
    const Screen& screen = engine().screen();
    return ScaleFactor(screen.width(), screen.height());
  });
}

const char* TextAlignName(TextAlign align) {
  // Indexed by the enum's value: the names must stay in the order in which TextAlign declares
  // them.
  static const char* const kNames[] = {"UpperLeft",  "UpperCenter",  "UpperRight", "MiddleLeft", "MiddleCenter",
                                       "MiddleRight", "LowerLeft", "LowerCenter", "LowerRight"};
  const int i = static_cast<int>(align);
  return i >= 0 && i < 9 ? kNames[i] : "UpperLeft";
}

void Label::VisitFields(FieldVisitor& v) {
  v.Field("text", text);
  v.Field("color", color);
  v.Field("fontSize", fontSize);
  v.ReadOnly("alignment", [&] { return TextAlignName(alignment); });
  v.Field("bold", bold);
}

void Text3D::VisitFields(FieldVisitor& v) {
  v.Field("text", text);
  v.Field("color", color);
  v.Field("characterSize", characterSize);
  v.ReadOnly("anchor", [&] { return TextAlignName(anchor); });
  v.Field("sortingOrder", sortingOrder);
}

void Image::SetFillAmount(float amount) { fill_ = Clamp01(amount, 1.0f); }

void Image::VisitFields(FieldVisitor& v) {
  v.Field("color", color);
  v.Field("sprite", sprite);
  v.ReadOnly("fillAmount", fill_);
  v.Field("raycastTarget", raycastTarget);
}

void Button::AddClickHandler(std::function<void()> handler) {
  // An empty function is dropped here, because calling it in Click() would throw.
  if (handler) handlers_.push_back(std::move(handler));
}

void Button::Click() {
  // A handler may add or drop handlers; the click runs the ones it started with.
  const std::vector<std::function<void()>> handlers = handlers_;
  // The loop touches only the local copy, so it stays valid even when a handler removes this
  // button.
  for (const auto& handler : handlers) handler();
}

// Clicks are delivered by the system, so a button asks for it on becoming live.
void Button::OnEnable() { engine().Use<UiSystem>(); }

void Button::VisitFields(FieldVisitor& v) {
  v.Field("interactable", interactable);
  v.ReadOnly("clickHandlers", [&] { return static_cast<int>(handlers_.size()); });
  v.ReadOnly("pressed", pressed_);
}

const char* ScrollDirectionName(ScrollDirection direction) {
  switch (direction) {
    case ScrollDirection::LeftToRight: return "LeftToRight";
    case ScrollDirection::RightToLeft: return "RightToLeft";
    case ScrollDirection::BottomToTop: return "BottomToTop";
    case ScrollDirection::TopToBottom: return "TopToBottom";
  }
  return "BottomToTop";
}

void ScrollBar::SetValue(float value) { value_ = Clamp01(value, 0.0f); }
void ScrollBar::SetSize(float size) { size_ = Clamp01(size, 1.0f); }

void ScrollBar::VisitFields(FieldVisitor& v) {
  v.ReadOnly("direction", [&] { return ScrollDirectionName(direction); });
  v.ReadOnly("value", value_);
  v.ReadOnly("size", size_);
}

Rect ScreenRect(const SceneObject& object) { return Place(object).rect; }

std::optional<Rect> ClipRectOf(const SceneObject& object) {
  std::optional<Rect> clip;
  // Starts at the parent: a scroll view does not clip itself, only what is below it.
  for (const SceneObject* above = object.parent(); above; above = above->parent()) {
    const ScrollView* view = above->Get<ScrollView>();
    if (!view || !view->isLive()) continue;
    const Rect r = ScreenRect(*above);
    if (!clip) {
      clip = r;
      continue;
    }
    const float x0 = std::max(clip->x, r.x), y0 = std::max(clip->y, r.y);
    const float x1 = std::min(clip->x + clip->w, r.x + r.w), y1 = std::min(clip->y + clip->h, r.y + r.h);
    // Views that do not overlap give an empty rectangle, not nullopt, which would mean unclipped.
    // Spans 0..100 and 150..250 give x0 = 150, x1 = 100 and width 0.
    clip = Rect{x0, y0, std::max(x1 - x0, 0.0f), std::max(y1 - y0, 0.0f)};
  }
  return clip;
}

// ---------------------------------------------------------------- scroll view

float EstimateTextHeight(std::string_view text, int fontSize, float width) {
  const float em = static_cast<float>(std::max(fontSize, 1));
  // A line holds at least one full-width character, so a very narrow width cannot produce empty
  // lines.
  const float lineWidth = std::max(width, em);
  int lines = 1;
  float x = 0.0f;
  for (std::size_t i = 0; i < text.size();) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    // The lead byte gives the length of the UTF-8 sequence. A stray continuation byte counts as 1,
    // so the loop always advances; a sequence cut off at the end moves i past the size and ends
    // it.
    const std::size_t length = c < 0x80 ? 1 : c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : c >= 0xC0 ? 2 : 1;
    i += length;
    if (c == '\n') {
      ++lines;
      x = 0.0f;
      continue;
    }
    const float advance = em * (length == 1 ? 0.6f : 1.0f);
    // Wraps between any two characters, not at words. At font size 20 and width 100 a one-byte
    // character takes 12, so eight fit (96) and the ninth starts a new line.
    if (x + advance > lineWidth) {
      ++lines;
      x = 0.0f;
    }
    x += advance;
  }
  // Empty text still counts as one line; two lines at font size 20 give 54.
  return static_cast<float>(lines) * em * 1.35f;
}

float ScrollView::maxOffset() const {
  const UiRect* view = object().Get<UiRect>();
  const SceneObject* c = content.get();
  const UiRect* rect = c ? c->Get<UiRect>() : nullptr;
  // Without both rectangles the range is 0, which makes ScrollTo() hold the offset at the top.
  if (!view || !rect) return 0.0f;
  return std::max(rect->size.y - view->size.y, 0.0f);
}

// The limit is read at the time of the call, so a later change of the content's height needs
// another call to clamp again.
void ScrollView::ScrollTo(float to) { offset_ = std::isfinite(to) ? std::clamp(to, 0.0f, maxOffset()) : 0.0f; }

void ScrollView::FitContent() {
  SceneObject* c = content.get();
  UiRect* rect = c ? c->Get<UiRect>() : nullptr;
  const UiRect* view = object().Get<UiRect>();
  if (!rect || !view) return;
  // Pinned by its top edge, the content grows downwards, and a positive y moves it up by exactly
  // the scroll offset; Sync() relies on this.
  rect->anchor = {0.5f, 1.0f};
  rect->pivot = {0.5f, 1.0f};
  // Starting from the view's height keeps short content from shrinking below the window.
  float needed = view->size.y;
  if (const Label* label = c->Get<Label>())
    needed = std::max(needed, EstimateTextHeight(label->text, label->fontSize, rect->size.x));
  rect->size.y = needed;
}

void ScrollView::HandlePointer() {
  const Input& input = engine().input();
  const Rect viewRect = ScreenRect(object());
  const UiRect* view = object().Get<UiRect>();
  // Screen pixels per reference pixel of this view.
  const float scale = view && view->size.y > 0.0f && viewRect.h > 0.0f ? viewRect.h / view->size.y : 1.0f;
  const glm::vec2 p = input.pointerPosition();
  ScrollBar* bar = scrollBar.get();
  const bool barLive = bar && bar->isLive();
  const Rect barRect = barLive ? ScreenRect(bar->object()) : Rect{};
  // The bar is tested first because it may lie inside the view. The choice is made at the press
  // and kept, so a drag goes on after the pointer leaves the rectangle.
  if (input.pointerDown())
    drag_ = barLive && barRect.Contains(p) ? Drag::Bar : viewRect.Contains(p) ? Drag::Content : Drag::None;
  if (!input.pointerHeld()) drag_ = Drag::None;

  if (input.scrollDelta() != 0.0f && viewRect.Contains(p)) ScrollTo(offset_ - input.scrollDelta() * wheelStep);
  // Screen y points up, so dragging up scrolls down and the content follows the pointer: 30 pixels
  // at scale 2 move it by 15.
  if (drag_ == Drag::Content) ScrollTo(offset_ + input.pointerDelta().y / scale);
  if (drag_ == Drag::Bar && barRect.h > 0.0f) {
    // The handle's centre follows the pointer along the track (value 1 at the top).
    const float handle = barRect.h * bar->size();
    const float travel = barRect.h - handle;
    // For a track 200 high from y = 100 and size 0.25, the handle is 50 and its travel 150; a
    // pointer at y = 200 gives (200 - 100 - 25) / 150 = 0.5. A handle that fills the track has no
    // travel and means the top.
    const float value = travel > 0.0f ? std::clamp((p.y - barRect.y - handle / 2.0f) / travel, 0.0f, 1.0f) : 1.0f;
    ScrollTo((1.0f - value) * maxOffset());
  }
}

void ScrollView::Sync() {
  SceneObject* c = content.get();
  if (UiRect* rect = c ? c->Get<UiRect>() : nullptr) rect->SetAnchoredPosition({rect->anchoredPosition().x, offset_});
  ScrollBar* bar = scrollBar.get();
  if (!bar) return;
  const UiRect* view = object().Get<UiRect>();
  const UiRect* rect = c ? c->Get<UiRect>() : nullptr;
  const float total = rect ? rect->size.y : 0.0f;
  // A view of 400 over content of 500 gives size 0.8 and a range of 100; at offset 25 the value
  // below is 0.75.
  bar->SetSize(view && total > 0.0f ? view->size.y / total : 1.0f);
  const float range = maxOffset();
  // OnFrame() compares this exactly with the bar's value, so both must hold the same number, or
  // the next frame would take the difference for an outside write. The offset is within the range,
  // so the bar's clamping leaves the value as it is.
  shownValue_ = range > 0.0f ? 1.0f - offset_ / range : 1.0f;
  bar->SetValue(shownValue_);
}

void ScrollView::OnFrame() {
  // Must come first: the steps below clamp against maxOffset(), which depends on the height set
  // here. Sync() comes last so that content and bar show this frame's input.
  FitContent();
  // A value written on the bar from outside since the last frame moves the content there.
  if (const ScrollBar* bar = scrollBar.get(); bar && bar->value() != shownValue_)
    ScrollTo((1.0f - bar->value()) * maxOffset());
  ScrollTo(offset_);  // the content may have shrunk
  HandlePointer();
  Sync();
}

void ScrollView::VisitFields(FieldVisitor& v) {
  v.Field("content", content);
  v.Field("scrollBar", scrollBar);
  v.Field("wheelStep", wheelStep);
  v.ReadOnly("offset", offset_);
}

// ---------------------------------------------------------------- system

std::vector<SceneObject*> UiSystem::DrawList() const {
  std::vector<DrawItem> items;
  for (const auto& o : engine_->objects())
    if (!o->parent() && !o->isTemplate()) CollectDrawn(*o, 0, items);
  // The sort must be stable: it moves whole sort orders but keeps hierarchy order among equals, on
  // which parents below children depends.
  std::stable_sort(items.begin(), items.end(),
                   [](const DrawItem& a, const DrawItem& b) { return a.sortOrder < b.sortOrder; });
  std::vector<SceneObject*> out;
  out.reserve(items.size());
  for (const DrawItem& item : items) out.push_back(item.object);
  return out;
}

Ref<SceneObject> UiSystem::HitTest(glm::vec2 pixel) const {
  const std::vector<SceneObject*> drawn = DrawList();
  for (auto it = drawn.rbegin(); it != drawn.rend(); ++it)
    if (TakesPresses(**it) && ScreenRect(**it).Contains(pixel)) return Ref<SceneObject>(*it);
  return {};
}

bool UiSystem::IsPointerOverUi() const { return static_cast<bool>(HitTest(engine_->input().pointerPosition())); }

std::optional<glm::vec2> UiSystem::ScreenCenterOf(const SceneObject& object) const {
  if (!Shown(object)) return std::nullopt;
  const Rect r = ScreenRect(object);
  if (r.w <= 0.0f || r.h <= 0.0f) return std::nullopt;
  const Screen& screen = engine_->screen();
  const glm::vec2 c = r.center();
  // The right and top borders count as outside, so a centre exactly at the screen's width gives
  // nullopt.
  if (!Rect{0.0f, 0.0f, static_cast<float>(screen.width()), static_cast<float>(screen.height())}.Contains(c))
    return std::nullopt;
  return c;
}

Button* UiSystem::ButtonAt(glm::vec2 pixel) const {
  // A press on a button's label or icon belongs to the button around it.
  for (SceneObject* at = HitTest(pixel).get(); at; at = at->parent()) {
    // The nearest button decides: one that is disabled or not interactable ends the search, so the
    // press does not pass to a button further out.
    if (Button* button = at->Get<Button>()) return button->isLive() && button->interactable ? button : nullptr;
  }
  return nullptr;
}

// Moves the reference and the button's flag together, so at most one button is marked by this
// system; null just clears the old one.
void UiSystem::Press(Button* button) {
  if (Button* old = pressed_.get()) old->pressed_ = false;
  pressed_ = Ref<Button>(button);
  if (button) button->pressed_ = true;
}

void UiSystem::PhysicsStage(Engine& engine) {
  const Input& input = engine.input();
  // The press is handled before the release, so a tap that begins and ends within one frame still
  // clicks.
  if (input.pointerDown()) Press(ButtonAt(input.pointerPosition()));
  if (!input.pointerUp()) return;
  // A button hidden while held lost its press (OnDisable), even if shown again.
  Button* held = pressed_ && pressed_->pressed_ ? pressed_.get() : nullptr;
  // Cleared before the handlers run, so they find no button pressed, and a release elsewhere also
  // ends the press.
  Press(nullptr);
  Button* released = ButtonAt(input.pointerPosition());
  // The null check matters: with no button at either end the two pointers are equal as well.
  if (released && released == held) released->Click();
}

UiRect& PlaceUiRect(SceneObject& object, glm::vec2 anchor, glm::vec2 position, glm::vec2 size) {
  auto& rect = object.Add<UiRect>();
  rect.anchor = anchor;
  // Sharing one point for both makes position a margin from that point: anchor (1, 1) with (-20,
  // -20) leaves 20 reference pixels to the top and right edges.
  rect.pivot = anchor;
  rect.size = size;
  rect.SetAnchoredPosition(position);
  return rect;
}

SceneObject& CreateUiImage(Engine& engine, std::string name, SceneObject* parent, glm::vec2 anchor,
                           glm::vec2 position, glm::vec2 size, glm::vec4 color, std::string sprite) {
  SceneObject& o = engine.CreateObject(std::move(name), parent);
  PlaceUiRect(o, anchor, position, size);
  // The image keeps its default raycastTarget, so it blocks presses on what lies beneath until
  // that is switched off.
  auto& image = o.Add<Image>();
  image.color = color;
  image.sprite = std::move(sprite);
  return o;
}

Label& CreateUiLabel(Engine& engine, std::string name, SceneObject* parent, glm::vec2 anchor, glm::vec2 position,
                     glm::vec2 size, std::string text, int fontSize, glm::vec4 color, TextAlign alignment) {
  SceneObject& o = engine.CreateObject(std::move(name), parent);
  PlaceUiRect(o, anchor, position, size);
  // A label takes no presses by itself; a press on it goes to whatever pressable object is drawn
  // below.
  auto& label = o.Add<Label>();
  label.text = std::move(text);
  label.fontSize = fontSize;
  label.color = color;
  label.alignment = alignment;
  return label;
}

}  // namespace platform
