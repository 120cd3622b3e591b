// The interface half of SceneRenderer: UiSystem's draw list in screen
// pixels, and the on-screen keyboard's text box.
#include <algorithm>
#include <cmath>
#include <optional>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/desktop/scene_renderer.h"
#include "platform/ui/ui.h"
#include "platform/ui/ui_fade.h"

namespace platform::desktop {

namespace {

constexpr float kCornerRadius = 14.0f;  // reference pixels, for pictureless Images
// Scales only the red, green and blue of a pressed button's image; its alpha is kept.
constexpr float kPressedShade = 0.8f;
const glm::vec4 kTrackColor{0.0f, 0.0f, 0.0f, 0.22f};
const glm::vec4 kHandleColor{1.0f, 1.0f, 1.0f, 0.85f};

// Takes the first match in component order. Null means the object has none, and DrawPartAs then
// skips that kind of part.
template <class T>
const T* FirstLive(const SceneObject& object) {
  for (const auto& c : object.components())
    if (const auto* t = dynamic_cast<const T*>(c.get()); t && t->isLive()) return t;
  return nullptr;
}

// The first enabled T of a hidden object fading out (none of its parts is live).
template <class T>
const T* FirstEnabled(const SceneObject& object) {
  for (const auto& c : object.components())
    if (const auto* t = dynamic_cast<const T*>(c.get()); t && t->enabled()) return t;
  return nullptr;
}

// Screen pixels per reference pixel of the nearest canvas above `object`
// (1 without one), and the product of the local scales of the interface
// objects between them, which size the object's rectangle too.
void InterfaceScale(const SceneObject& object, int width, int height, float* canvasScale, glm::vec2* localScale) {
  *canvasScale = 1.0f;
  *localScale = glm::vec2(1.0f);
  // The walk starts at the object itself, so its own scale counts: a panel at 0.5 holding a button
  // at 1.2 gives the button a localScale of 0.6. Without a canvas it runs to the root and
  // canvasScale stays 1.
  for (const SceneObject* at = &object; at; at = at->parent()) {
    // Tested before UiRect, so the canvas's own local scale stays out of the product.
    if (const UiCanvas* canvas = at->Get<UiCanvas>()) {
      *canvasScale = canvas->ScaleFactor(width, height);
      return;
    }
    if (at->Get<UiRect>()) {
      const glm::vec3 s = at->transform().localScale();
      *localScale *= glm::abs(glm::vec2(s.x, s.y));
    }
  }
}

// The handle of a scroll bar within its track `r`.
Rect HandleRect(const ScrollBar& bar, const Rect& r) {
  const bool vertical = bar.direction == ScrollDirection::BottomToTop || bar.direction == ScrollDirection::TopToBottom;
  const float length = vertical ? r.h : r.w;
  // The handle takes its share of the track and value() places it in what is left. In a track of
  // 200, a size of 0.25 gives a handle of 50 with 150 to travel, so a value of 0.2 starts it at
  // 30, or at 120 when reversed.
  const float handle = length * bar.size();
  const bool reversed = bar.direction == ScrollDirection::TopToBottom || bar.direction == ScrollDirection::RightToLeft;
  const float start = (reversed ? 1.0f - bar.value() : bar.value()) * (length - handle);
  return vertical ? Rect{r.x, r.y + start, r.w, handle} : Rect{r.x + start, r.y, handle, r.h};
}

// The alpha of `object` drawn as `look` when it is a veil: a plain black
// Image, whole, over the whole screen and alone on its object; otherwise none.
std::optional<float> VeilAlpha(const SceneObject& object, const FadedRect& look, const std::optional<Rect>& clip,
                               bool lingering, int width, int height) {
  const auto image = lingering ? FirstEnabled<Image>(object) : FirstLive<Image>(object);
  if (!image || !image->sprite.empty() || clip || image->fillAmount() < 1.0f) return std::nullopt;
  if (lingering ? FirstEnabled<ScrollBar>(object) || FirstEnabled<Label>(object)
                : FirstLive<ScrollBar>(object) || FirstLive<Label>(object))
    return std::nullopt;
  // Darker than half a step of an 8-bit channel: black on screen.
  constexpr float kBlack = 0.5f / 255.0f;
  if (image->color.r > kBlack || image->color.g > kBlack || image->color.b > kBlack) return std::nullopt;
  const Rect& r = look.rect;
  if (!(r.x <= 0.0f && r.y <= 0.0f && r.x + r.w >= static_cast<float>(width) &&
        r.y + r.h >= static_cast<float>(height)))
    return std::nullopt;
  const float alpha = std::clamp(image->color.a * look.alpha, 0.0f, 1.0f);
  if (!(alpha > 0.0f)) return std::nullopt;  // drawn as nothing anyway
  return alpha;
}

}  // namespace

void SceneRenderer::PrepareInterface(Engine& engine, int width, int height) {
  // The draw list is the engine's; a scene with no button yet has no UiSystem, so ask a stand-in.
  const UiSystem standIn(engine);
  const UiSystem* ui = engine.FindSystem<UiSystem>();
  const std::vector<SceneObject*> drawn = (ui ? ui : &standIn)->DrawList();
  uiParts_.clear();
  fadeOuts_.Begin();
  for (SceneObject* object : drawn) {
    const std::optional<Rect> clip = ClipRectOf(*object);
    const FadedRect look = Faded(*object, ScreenRect(*object));
    uiParts_.push_back({object, look, clip, false});
    fadeOuts_.Note(*object, look, clip);
  }
  // Parts just hidden, over the live ones: they were on top when they closed.
  fadeOuts_.End(engine.time().unscaledTimeSinceStart());
  for (const LingeringPart& part : fadeOuts_.parts())
    if (SceneObject* object = part.object.get()) uiParts_.push_back({object, part.look, part.clip, true});

  // A veil of alpha a over what is drawn so far leaves it times (1 - a):
  // each part takes the veils above it, the cameras all of them.
  float shade = 1.0f;
  for (auto part = uiParts_.rbegin(); part != uiParts_.rend(); ++part) {
    part->shade = shade;
    if (const std::optional<float> alpha =
            VeilAlpha(*part->object, part->look, part->clip, part->lingering, width, height)) {
      part->veil = true;
      shade *= 1.0f - *alpha;
    }
  }
  sceneShade_ = shade;
}

void SceneRenderer::DrawInterface(int width, int height) {
  gl_.Disable(GL_DEPTH_TEST);
  gl_.Disable(GL_CULL_FACE);
  gl_.Enable(GL_BLEND);
  quads_.Begin(glm::ortho(0.0f, static_cast<float>(width), 0.0f, static_cast<float>(height), -1.0f, 1.0f));
  // Parts inside a scroll view are clipped to it: queued quads are drawn
  // before the clip changes.
  std::optional<Rect> clip;
  for (const UiPart& part : uiParts_) {
    if (part.veil) {
      ++stats_.interfaceParts;
      continue;
    }
    ClipTo(part.clip, &clip);
    quads_.SetShade(part.shade);
    DrawPartAs(*part.object, part.look, part.lingering, width, height);
  }
  ClipTo(std::nullopt, &clip);
}

void SceneRenderer::ClipTo(const std::optional<Rect>& wanted, std::optional<Rect>* clip) {
  // Neighbours with an equal clip share a batch, since each change costs a flush.
  if (wanted == *clip) return;
  quads_.Flush();
  *clip = wanted;
  if (!wanted) {
    gl_.Disable(GL_SCISSOR_TEST);
    return;
  }
  gl_.Enable(GL_SCISSOR_TEST);
  // glScissor takes whole window pixels, so the rectangle's corner is shifted by origin_.
  gl_.Scissor(origin_.x + static_cast<GLint>(std::floor(wanted->x)),
              origin_.y + static_cast<GLint>(std::floor(wanted->y)), static_cast<GLsizei>(std::ceil(wanted->w)),
              static_cast<GLsizei>(std::ceil(wanted->h)));
}

void SceneRenderer::DrawPartAs(SceneObject& object, const FadedRect& faded, bool lingering, int width, int height) {
  // A lingering object has no live parts, so its enabled ones are looked up instead.
  const auto image = lingering ? FirstEnabled<Image>(object) : FirstLive<Image>(object);
  const auto bar = lingering ? FirstEnabled<ScrollBar>(object) : FirstLive<ScrollBar>(object);
  const auto label = lingering ? FirstEnabled<Label>(object) : FirstLive<Label>(object);
  const Rect rect = faded.rect;
  // The sizes are tested by negation so that NaN is turned away too.
  if (!(rect.w > 0.0f) || !(rect.h > 0.0f) || faded.alpha <= 0.0f) return;
  float canvasScale = 1.0f;
  glm::vec2 localScale(1.0f);
  InterfaceScale(object, width, height, &canvasScale, &localScale);
  localScale *= faded.scale;
  const glm::vec2 min(rect.x, rect.y), max(rect.x + rect.w, rect.y + rect.h);

  if (image) {
    glm::vec4 color = image->color * glm::vec4(1.0f, 1.0f, 1.0f, faded.alpha);
    // Asks for a live button even when lingering, so a part that is fading out is not shaded.
    if (const Button* button = FirstLive<Button>(object); button && button->isPressed() && button->interactable)
      color = glm::vec4(glm::vec3(color) * kPressedShade, color.a);
    const float fill = image->fillAmount();
    // A partial fill crops the picture rather than squeezing it: with x 100, width 200 and fill
    // 0.25 the quad ends at 150 and the texture at u 0.25.
    const glm::vec2 filledMax(rect.x + rect.w * fill, max.y);
    if (fill > 0.0f) {
      if (image->sprite.empty()) {
        const bool coversScreen = rect.x <= 0.0f && rect.y <= 0.0f && max.x >= static_cast<float>(width) &&
                                  max.y >= static_cast<float>(height);
        // A backdrop over the whole screen keeps square corners, or the scene would show through
        // at them. Otherwise the radius follows both scales up to a cap: 14 * 2 * 0.5 is 14, but a
        // 100 by 30 rectangle limits it to 9.
        const float radius = coversScreen ? 0.0f
                                          : std::min(kCornerRadius * canvasScale * std::min(localScale.x, localScale.y),
                                                     0.3f * std::min(rect.w, rect.h));
        quads_.AddRoundedRect(textures_.white().id, min, filledMax, color, radius);
      } else {
        quads_.AddRect(textures_.Get(image->sprite, TextureUse::Interface).id, QuadMode::Texture, min, filledMax, color,
                       glm::vec2(0.0f), glm::vec2(fill, 1.0f));
      }
    }
    ++stats_.interfaceParts;
  }
  if (bar) {
    const float radius = 0.5f * std::min(rect.w, rect.h);
    // An Image on the same object serves as the track, so the plain one is left out.
    if (!image) quads_.AddRoundedRect(textures_.white().id, min, max, kTrackColor, radius);
    const Rect handle = HandleRect(*bar, rect);
    quads_.AddRoundedRect(textures_.white().id, {handle.x, handle.y}, {handle.x + handle.w, handle.y + handle.h},
                          kHandleColor, radius);
    ++stats_.interfaceParts;
  }
  if (label) {
    DrawLabel(*label, rect, canvasScale, localScale, faded.alpha);
    ++stats_.interfaceParts;
  }
}

void SceneRenderer::DrawLabel(const Label& label, const Rect& rect, float canvasScale, glm::vec2 localScale,
                              float alpha) {
  // The scales are divisors below, so sizes near zero must leave here.
  if (label.text.empty() || localScale.x < 1e-4f || localScale.y < 1e-4f) return;
  // Only the canvas scale enters the raster size: a font size of 24 at a canvas scale of 1.5 asks
  // for 36 pixels.
  const int pixelSize = std::clamp(static_cast<int>(std::lround(static_cast<float>(std::max(label.fontSize, 1)) * canvasScale)),
                                   1, FontAtlas::kMaxPixelSize);
  // Laid out at the canvas's size, then squeezed by the local scales, so a
  // growing button's caption grows with it without a new raster each frame.
  const glm::vec2 box(rect.w / localScale.x, rect.h / localScale.y);
  // A rectangle 240 wide at local scale 1.2 is laid out in a box of 200 and stretched back by
  // AddText. The extra half pixel of wrap width keeps rounding in that division from breaking a
  // line that just fits.
  AddText(label.text, pixelSize, label.bold, {rect.x, rect.y + rect.h}, box, label.alignment, localScale,
          label.color * glm::vec4(1.0f, 1.0f, 1.0f, alpha), box.x + 0.5f);
}

void SceneRenderer::AddText(std::string_view text, int pixelSize, bool bold, glm::vec2 topLeft, glm::vec2 box,
                            TextAlign align, glm::vec2 scale, glm::vec4 color, float wrapWidth) {
  if (!font_) return;
  UploadAtlasIfNeeded();
  LayoutText(*font_, text, pixelSize, bold, wrapWidth, box, align, layout_);
  // Layout can add glyphs to the atlas, and they must be in the texture before the quads that
  // sample them are drawn.
  UploadAtlasIfNeeded();
  const bool unscaled = scale == glm::vec2(1.0f);
  for (const GlyphQuad& q : layout_.quads) {
    // Layout y runs down from the top and screen y runs up, so min and max trade places: with the
    // top at 100, a glyph from 4 to 20 spans 80 to 96. The v coordinates below are swapped to
    // match.
    glm::vec2 lo = topLeft + glm::vec2(q.min.x * scale.x, -q.max.y * scale.y);
    glm::vec2 hi = topLeft + glm::vec2(q.max.x * scale.x, -q.min.y * scale.y);
    if (unscaled) {  // whole pixels keep small text crisp
      const glm::vec2 snapped = glm::round(lo);
      // Moves the far corner by the same amount, so snapping never changes a glyph's size.
      hi += snapped - lo;
      lo = snapped;
    }
    quads_.AddRect(atlasTexture_, QuadMode::Glyph, lo, hi, color, {q.uvMin.x, q.uvMax.y}, {q.uvMax.x, q.uvMin.y});
  }
}

void SceneRenderer::DrawKeyboardBox(Engine& engine, int width, int height) {
  const auto keyboard = engine.input().keyboard();
  if (!keyboard || !keyboard->active) return;
  const float w = static_cast<float>(width), h = static_cast<float>(height);
  // Sized against 1280 by 720 by the tighter side: 1920 by 1080 gives 1.5, while 640 by 300 would
  // give 0.42 and is held at 0.5.
  const float scale = std::max(std::min(w / 1280.0f, h / 720.0f), 0.5f);
  quads_.Begin(glm::ortho(0.0f, w, 0.0f, h, -1.0f, 1.0f));
  quads_.AddRoundedRect(textures_.white().id, {0.0f, 0.0f}, {w, h}, {0.0f, 0.0f, 0.0f, 0.35f}, 0.0f);

  const float boxWidth = std::min(w - 40.0f * scale, 760.0f * scale), boxHeight = 76.0f * scale;
  // Hangs the box from the top edge, centred: at 1280 by 720 it spans x 260 to 1020 and y 616 to
  // 692.
  const glm::vec2 lo((w - boxWidth) * 0.5f, h - 28.0f * scale - boxHeight), hi(lo.x + boxWidth, lo.y + boxHeight);
  // The border is a larger box under the white one; its radius is 4 more, like its margin, so the
  // corners stay concentric.
  quads_.AddRoundedRect(textures_.white().id, lo - 4.0f * scale, hi + 4.0f * scale, {0.96f, 0.62f, 0.25f, 1.0f},
                        18.0f * scale);
  quads_.AddRoundedRect(textures_.white().id, lo, hi, {1.0f, 1.0f, 1.0f, 1.0f}, 14.0f * scale);

  // What was typed (dots for a secret), with a caret that blinks by frames.
  keyboardText_.clear();
  if (keyboard->options.secure) {
    // Steps by code point, not by byte, so a character of several UTF-8 bytes shows as one dot.
    for (std::size_t pos = 0; pos < keyboard->text.size();) {
      NextCodepoint(keyboard->text, pos);
      keyboardText_ += "\xE2\x80\xA2";
    }
  } else {
    keyboardText_ += keyboard->text;
  }
  // Shown for frames 0 to 29, hidden for 30 to 59, and so on.
  if ((engine.time().frameCount() / 30) % 2 == 0) keyboardText_ += '|';
  const int textSize = static_cast<int>(std::lround(34.0f * scale));
  const glm::vec2 pad(18.0f * scale, 0.0f);
  AddText(keyboardText_, textSize, false, {lo.x + pad.x, hi.y}, {boxWidth - 2.0f * pad.x, boxHeight},
          TextAlign::MiddleLeft, glm::vec2(1.0f), {0.15f, 0.12f, 0.22f, 1.0f}, 0.0f);
  AddText("Enter ✓    Esc ✗", static_cast<int>(std::lround(22.0f * scale)), false, {lo.x, lo.y - 6.0f * scale},
          {boxWidth, 34.0f * scale}, TextAlign::UpperCenter, glm::vec2(1.0f), {1.0f, 1.0f, 1.0f, 1.0f}, 0.0f);
  ++stats_.interfaceParts;
}

}  // namespace platform::desktop
