// The renderer, headless: SDL's offscreen video driver gives a real OpenGL
// context with no display. A small scene (a camera, coloured boxes, labels)
// is drawn into an offscreen framebuffer and its pixels are read back.
#include "platform/desktop/scene_renderer.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <memory>
#include <new>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "gl_rig.h"
#include "platform/desktop/offscreen_renderer.h"
#include "platform/desktop/picture_catalogue.h"
#include "platform/media/camera.h"
#include "platform/media/particles.h"
#include "platform/media/rendering.h"
#include "platform/media/scene_tint.h"
#include "platform/ui/ui.h"
#include "platform/ui/ui_fade.h"

// Under the leak checker: fontconfig keeps parts of its parsed
// configuration unreferenced for the life of the process.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

// Counts C++ allocations while `counting` is set, to check that a steady
// frame allocates nothing. Left out under AddressSanitizer, whose own
// operator new checks every pairing of allocation and release.
#if defined(__SANITIZE_ADDRESS__)
#define BABYCARE_COUNTS_ALLOCATIONS 0
#else
// Switches on the counting operators below. Where it is 0 the standard operators stay in place and
// SteadyFramesAllocateNothing skips itself.
#define BABYCARE_COUNTS_ALLOCATIONS 1
#endif
namespace {
// The count moves only while this is set, so a test can fence off the few calls it measures. Both
// variables are atomic because operator new may be called from any thread of the process.
std::atomic<bool> counting{false};
std::atomic<long> allocations{0};
}  // namespace
#if BABYCARE_COUNTS_ALLOCATIONS
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
// Replaces the global operator for the whole test program. malloc(0) may return null, so a size of
// 0 asks for one byte, and a null result then means only that memory ran out.
void* operator new(std::size_t size) {
  if (counting.load(std::memory_order_relaxed)) allocations.fetch_add(1, std::memory_order_relaxed);
  if (void* p = std::malloc(size ? size : 1)) return p;
  throw std::bad_alloc();
}
// Forwards to the single form, which does the counting, so an array is counted once.
void* operator new[](std::size_t size) { return ::operator new(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  if (counting.load(std::memory_order_relaxed)) allocations.fetch_add(1, std::memory_order_relaxed);
  // This form reports failure by returning null instead of throwing.
  return std::malloc(size ? size : 1);
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return ::operator new(size, tag); }
// Memory from the operators above comes from malloc, so each matching delete has to end in free;
// replacing only one side would mix two allocators.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
#pragma GCC diagnostic pop
#endif

namespace platform::desktop {
namespace {

constexpr int kWidth = 320, kHeight = 240;
constexpr float kFrame = 1.0f / 60.0f;
const glm::vec4 kBackground{0.1f, 0.1f, 0.3f, 1.0f};

EngineSetup ScreenOf(int width, int height) {
  EngineSetup setup;
  setup.screenWidth = width;
  setup.screenHeight = height;
  return setup;
}

// Sums the differences of red, green and blue in byte steps, from 0 for equal to 765 at most;
// alpha is left out. The expected value is given from 0 to 1 and rounded, so 0.5 stands for 128. A
// limit of 12 is thus shared by the three channels.
int Distance(glm::u8vec4 a, glm::vec4 expected) {
  int d = 0;
  for (int k = 0; k < 3; ++k) d += std::abs(static_cast<int>(a[k]) - static_cast<int>(expected[k] * 255.0f + 0.5f));
  return d;
}

using test_support::GlRig;
using test_support::LastingGlRig;

// A camera at the origin looking along +z, and a box helper.
struct TestScene {
  Engine engine{ScreenOf(kWidth, kHeight)};
  // Camera and canvas belong to the engine above; these pointers hold only as long as it keeps the
  // objects.
  Camera* camera = nullptr;
  SceneObject* canvas = nullptr;

  TestScene() {
    SceneObject& eye = engine.CreateObject("Main Camera");
    eye.SetTag("MainCamera");
    camera = &eye.Add<Camera>();
    camera->backgroundColor = kBackground;
    canvas = &engine.CreateObject("Canvas");
    // The reference resolution equals the screen, so one canvas unit is one pixel and interface
    // positions can be worked out by hand.
    canvas->Add<UiCanvas>().referenceResolution = {static_cast<float>(kWidth), static_cast<float>(kHeight)};
  }
  SceneObject& Box(const std::string& name, glm::vec3 position, glm::vec4 color, MeshKind mesh = MeshKind::Box) {
    SceneObject& o = engine.CreateObject(name);
    o.transform().SetPosition(position);
    // A default size for tests that do not care; those that do set the local scale again
    // afterwards.
    o.transform().SetLocalScale(glm::vec3(0.6f));
    auto& r = o.Add<Renderer>();
    r.mesh = mesh;
    r.material.color = color;
    return o;
  }
  SceneObject& Label(const std::string& name, glm::vec2 position, const std::string& text, int size = 40) {
    SceneObject& o = engine.CreateObject(name, canvas);
    o.Add<UiRect>().size = {120.0f, 60.0f};
    o.transform().SetLocalPosition({position.x, position.y, 0.0f});
    // The type needs its namespace here, because inside this struct the plain name means the
    // method.
    auto& label = o.Add<platform::Label>();
    label.text = text;
    label.fontSize = size;
    label.color = {1, 1, 1, 1};
    label.alignment = TextAlign::MiddleCenter;
    return o;
  }
  // The object's centre as a whole pixel with y up, which is meant for AtScreen and not for At. It
  // uses the camera and transform as they stand at the call, and nothing limits the result to the
  // picture.
  glm::ivec2 SeenAt(const SceneObject& o) const {
    const glm::vec3 p = camera->WorldToScreenPoint(o.transform().position());
    return {static_cast<int>(p.x), static_cast<int>(p.y)};
  }
  // Moves engine time on by 1/60 s. Fades and particles are timed by counting these steps.
  void Step() { engine.RunFrame(kFrame); }
};

// All tests of this fixture, and of the one derived from it, share one rig and so one renderer. A
// painter or burst set in one test would still be there in the next, so tests that change such
// state put it back.
class SceneRenderingTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // The suite of the derived fixture runs this too, and then finds the rig already made.
    if (!rig_) rig_ = &LastingGlRig(kWidth, kHeight);
  }
  void SetUp() override {
    // Skipping during SetUp keeps the test body from running, so the bodies can use rig_->gl
    // without asking.
    if (!rig_->gl) GTEST_SKIP() << "no OpenGL context: " << rig_->problem.message();
  }
  static GlRig* rig_;
};
GlRig* SceneRenderingTest::rig_ = nullptr;

TEST(DesktopWindow, ComesUpAndDrawsWithEitherOpenGlFlavour) {
  for (GlRequest flavour : {GlRequest::CoreOnly, GlRequest::EsOnly}) {
    SCOPED_TRACE(flavour == GlRequest::CoreOnly ? "core" : "es");
    static GlRig* rigs[2] = {};
    // A reference into the static array, so a rig made here is remembered for its flavour and used
    // again if the test is repeated.
    GlRig*& kept = rigs[flavour == GlRequest::CoreOnly ? 0 : 1];
    if (!kept) kept = &LastingGlRig(kWidth, kHeight, flavour);
    GlRig& rig = *kept;
    ASSERT_TRUE(rig.gl) << rig.problem.message();
    EXPECT_EQ(rig.gl->window().flavor(), flavour == GlRequest::CoreOnly ? GlFlavor::Core33 : GlFlavor::Es30);
    EXPECT_EQ(rig.gl->window().drawableSize(), glm::ivec2(kWidth, kHeight));
    TestScene scene;
    const SceneObject& box = scene.Box("Box", {0.0f, 0.0f, 4.0f}, {1.0f, 0.5f, 0.0f, 1.0f});
    scene.Label("Text", {0.0f, 80.0f}, "宝宝 Baby");
    scene.Step();
    const Picture shot = rig.gl->Draw(scene.engine);
    std::set<std::uint32_t> colours;
    // Packs red, green and blue of each pixel into one number and counts the different ones; a
    // picture that was only cleared would have a single colour.
    for (std::size_t i = 0; i < shot.rgba.size(); i += 4)
      colours.insert(shot.rgba[i] << 16 | shot.rgba[i + 1] << 8 | shot.rgba[i + 2]);
    EXPECT_GT(colours.size(), 10u) << "not blank";
    const glm::ivec2 at = scene.SeenAt(box);
    EXPECT_LT(Distance(shot.AtScreen(at.x, at.y), {1.0f, 0.5f, 0.0f, 1.0f}), 12);
  }
}

TEST_F(SceneRenderingTest, DrawsEachBoxWhereTheCameraSeesItNeitherFlippedNorMirrored) {
  TestScene scene;
  struct Case {
    const char* name;
    glm::vec3 position;
    glm::vec4 color;
    bool top, right;
  };
  const Case cases[] = {
      {"TopLeft", {-1.3f, 0.8f, 5.0f}, {1, 0, 0, 1}, true, false},
      {"TopRight", {1.3f, 0.8f, 5.0f}, {0, 1, 0, 1}, true, true},
      {"BottomLeft", {-1.3f, -0.8f, 5.0f}, {0, 0, 1, 1}, false, false},
      {"BottomRight", {1.3f, -0.8f, 5.0f}, {1, 1, 0, 1}, false, true},
  };
  for (const Case& c : cases) scene.Box(c.name, c.position, c.color);
  scene.Step();
  const Picture shot = rig_->gl->Draw(scene.engine);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const glm::ivec2 at = scene.SeenAt(*scene.engine.Find(c.name));
    // Checks the engine's own projection against the half written in the table first. Without
    // this, a flip shared by projection and drawing would go unnoticed, as the pixel is looked up
    // where the projection says.
    ASSERT_EQ(at.y > kHeight / 2, c.top) << "the engine sees it in this half";
    ASSERT_EQ(at.x > kWidth / 2, c.right);
    EXPECT_LT(Distance(shot.AtScreen(at.x, at.y), c.color), 12);
  }
  // The boxes keep to the four quarters, so the middle must show the clear colour.
  EXPECT_LT(Distance(shot.AtScreen(kWidth / 2, kHeight / 2), kBackground), 12);
}

// The camera sees about x in [-3.85, 3.85] and y in [-2.9, 2.9] at z = 5.
// What lies wholly outside its view is not drawn; what reaches into it is,
// though its centre lies outside (a scaled bar reaches far past its centre).
TEST_F(SceneRenderingTest, CamerasLeaveOutOnlyWhatLiesWhollyOutsideTheirView) {
  struct Case {
    const char* name;
    glm::vec3 position, scale;
    MeshKind mesh;
    bool drawn;
    glm::ivec2 seen;  // a pixel it covers when drawn
  };
  const glm::ivec2 leftMiddle{1, kHeight / 2};
  // At z = 5 the sphere's lowest point is 3.6 - 0.5 = 3.1, above the view's 2.9. The straddling
  // box reaches from -4.7 to -3.7, past the edge at -3.85, and the bar from -9 to -3. The capsule
  // is one unit high before scaling, so it spans y from -22 to -2 and enters at the bottom.
  const Case cases[] = {
      {"FarLeft", {-20.0f, 0.0f, 5.0f}, glm::vec3(1.0f), MeshKind::Box, false, {}},
      {"JustOutsideTheTop", {0.0f, 3.6f, 5.0f}, glm::vec3(1.0f), MeshKind::Sphere, false, {}},
      {"BehindTheCamera", {0.0f, 0.0f, -5.0f}, glm::vec3(1.0f), MeshKind::Box, false, {}},
      {"PastTheFarPlane", {0.0f, 0.0f, 30.0f}, glm::vec3(1.0f), MeshKind::Box, false, {}},
      {"StraddlingTheLeftEdge", {-4.2f, 0.0f, 5.0f}, glm::vec3(1.0f), MeshKind::Box, true, leftMiddle},
      {"LongBarReachingIn", {-6.0f, 0.0f, 5.0f}, {6.0f, 0.4f, 0.4f}, MeshKind::Box, true, leftMiddle},
      {"TallCapsuleReachingUp", {-3.6f, -12.0f, 5.0f}, {0.4f, 20.0f, 0.4f}, MeshKind::Capsule, true, {10, 10}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestScene scene;
    // Brings the far plane in front of the box at z = 30, which is otherwise straight ahead of the
    // camera.
    scene.camera->farClip = 20.0f;
    SceneObject& box = scene.Box(c.name, c.position, {1, 0, 0, 1}, c.mesh);
    box.transform().SetLocalScale(c.scale);
    scene.Step();
    const Picture shot = rig_->gl->Draw(scene.engine);
    // The count tells a mesh that was left out from one that was submitted and merely fell outside
    // the picture. A new scene for each case keeps it at 0 or 1.
    EXPECT_EQ(rig_->gl->renderer().lastFrame().meshes, c.drawn ? 1 : 0);
    if (c.drawn) EXPECT_LT(Distance(shot.AtScreen(c.seen.x, c.seen.y), {1, 0, 0, 1}), 12) << "its part inside shows";
  }
}

TEST_F(SceneRenderingTest, LeavesOutHiddenObjectsAndDisabledRenderers) {
  TestScene scene;
  SceneObject& shown = scene.Box("Shown", {0.0f, 0.0f, 5.0f}, {1, 1, 1, 1});
  SceneObject& hidden = scene.Box("Hidden", {-1.3f, 0.8f, 5.0f}, {1, 0, 0, 1});
  SceneObject& disabled = scene.Box("Disabled", {1.3f, 0.8f, 5.0f}, {1, 0, 0, 1});
  SceneObject& parent = scene.engine.CreateObject("Parent");
  SceneObject& child = scene.Box("Child", {-1.3f, -0.8f, 5.0f}, {1, 0, 0, 1});
  // Only the parent is switched off below; the child's own flag is not touched, so it must vanish
  // through its parent.
  child.SetParent(&parent);
  // Has a renderer and a place in full view, but as a template it must not be drawn.
  SceneObject& original = scene.engine.CreateTemplate("Template");
  original.transform().SetPosition({1.3f, -0.8f, 5.0f});
  original.Add<Renderer>().material.color = {1, 0, 0, 1};
  SceneObject& hiddenLabel = scene.Label("HiddenLabel", {0.0f, 90.0f}, "Hidden");
  scene.Step();
  // One frame has already run with these showing, so the test covers things that disappear and not
  // just things that never appeared.
  hidden.SetActive(false);
  disabled.Get<Renderer>()->SetEnabled(false);
  parent.SetActive(false);
  hiddenLabel.SetActive(false);
  scene.Step();
  const Picture shot = rig_->gl->Draw(scene.engine);
  EXPECT_LT(Distance(shot.AtScreen(scene.SeenAt(shown).x, scene.SeenAt(shown).y), {1, 1, 1, 1}), 12);
  for (const SceneObject* gone : {&hidden, &disabled, &child, &original}) {
    const glm::vec3 p = scene.camera->WorldToScreenPoint(gone->transform().position());
    EXPECT_LT(Distance(shot.AtScreen(static_cast<int>(p.x), static_cast<int>(p.y)), kBackground), 12) << gone->name();
  }
  const Rect label = ScreenRect(hiddenLabel);
  // Looks at each pixel of the label's rectangle, since text covers only part of it and a single
  // sample could fall between strokes.
  for (int y = static_cast<int>(label.y); y < static_cast<int>(label.y + label.h); ++y)
    for (int x = static_cast<int>(label.x); x < static_cast<int>(label.x + label.w); ++x)
      ASSERT_LT(Distance(shot.AtScreen(x, y), kBackground), 12) << "hidden label drawn at " << x << "," << y;
}

// The pixels of `picture` inside `rect` that differ from the background, as a mask.
std::vector<bool> InkMask(const Picture& picture, const Rect& rect, int* ink) {
  std::vector<bool> mask;
  *ink = 0;
  for (int y = static_cast<int>(rect.y); y < static_cast<int>(rect.y + rect.h); ++y)
    for (int x = static_cast<int>(rect.x); x < static_cast<int>(rect.x + rect.w); ++x) {
      // White text differs from the background by about 636 in all, so a limit of 120 also takes
      // in glyph edges that are about a fifth covered.
      const bool on = Distance(picture.AtScreen(x, y), kBackground) > 120;
      // Pixels go in row by row from the bottom, so masks of rectangles of equal size can be
      // compared pixel for pixel.
      mask.push_back(on);
      *ink += on;
    }
  return mask;
}

TEST_F(SceneRenderingTest, ChineseLabelsRasteriseToGlyphsNotMissingBoxes) {
  // Without a usable font there are no glyphs to compare, so the test is skipped with the
  // renderer's own reason.
  if (!rig_->gl->renderer().fontProblem().empty()) GTEST_SKIP() << rig_->gl->renderer().fontProblem();
  TestScene scene;
  // Two different Chinese characters, and two characters no font has.
  SceneObject& you = scene.Label("You", {-90.0f, 50.0f}, "你");
  SceneObject& hao = scene.Label("Hao", {90.0f, 50.0f}, "好");
  SceneObject& unknownA = scene.Label("UnknownA", {-90.0f, -50.0f}, "\U0010FFFD");
  SceneObject& unknownB = scene.Label("UnknownB", {90.0f, -50.0f}, "\U0010FFFC");
  scene.Step();
  const Picture shot = rig_->gl->Draw(scene.engine);
  int inkYou = 0, inkHao = 0, inkA = 0, inkB = 0;
  const auto maskYou = InkMask(shot, ScreenRect(you), &inkYou);
  const auto maskHao = InkMask(shot, ScreenRect(hao), &inkHao);
  const auto maskA = InkMask(shot, ScreenRect(unknownA), &inkA);
  const auto maskB = InkMask(shot, ScreenRect(unknownB), &inkB);
  EXPECT_GT(inkYou, 60);
  EXPECT_GT(inkHao, 60);
  EXPECT_GT(inkA, 20) << "a missing character still shows, as a box";
  // The comparison is exact. It works because the two labels have the same size and lie a whole
  // number of pixels apart, so equal shapes fall on the pixels in the same way.
  EXPECT_EQ(maskA, maskB) << "every missing character looks the same";
  EXPECT_NE(maskYou, maskHao) << "real glyphs differ from each other";
  EXPECT_NE(maskYou, maskA);
  EXPECT_NE(maskHao, maskA);
}

TEST_F(SceneRenderingTest, InterfaceIsDrawnWithItsOriginAtTheBottomLeft) {
  TestScene scene;
  const auto picture = [&](const char* name, glm::vec2 anchor, glm::vec4 color) -> SceneObject& {
    SceneObject& o = scene.engine.CreateObject(name, scene.canvas);
    auto& rect = o.Add<UiRect>();
    // Equal anchor and pivot put the rectangle inside that corner of the canvas: TopLeft covers x
    // 0 to 60 and y 200 to 240, so the sample at (20, 220) lies well within it.
    rect.anchor = rect.pivot = anchor;
    rect.size = {60.0f, 40.0f};
    o.Add<Image>().color = color;
    return o;
  };
  SceneObject& top = picture("TopLeft", {0.0f, 1.0f}, {1, 0, 0, 1});
  SceneObject& bottom = picture("BottomRight", {1.0f, 0.0f}, {0, 1, 0, 1});
  ASSERT_GT(ScreenRect(top).y, kHeight / 2.0f) << "the engine places it at the top";
  ASSERT_LT(ScreenRect(bottom).y, kHeight / 2.0f);
  SceneObject& half = picture("Half", {0.5f, 0.5f}, {1, 1, 0, 1});
  // The rectangle runs from x = 130 to 190. Half filled, it shows at the quarter point, 145, and
  // leaves the background at 175.
  half.Get<Image>()->SetFillAmount(0.5f);
  scene.Step();
  const Picture shot = rig_->gl->Draw(scene.engine);
  EXPECT_LT(Distance(shot.AtScreen(20, kHeight - 20), {1, 0, 0, 1}), 12);
  EXPECT_LT(Distance(shot.AtScreen(kWidth - 20, 20), {0, 1, 0, 1}), 12);
  const Rect r = ScreenRect(half);
  EXPECT_LT(Distance(shot.AtScreen(static_cast<int>(r.x + r.w * 0.25f), static_cast<int>(r.center().y)), {1, 1, 0, 1}), 12);
  EXPECT_LT(Distance(shot.AtScreen(static_cast<int>(r.x + r.w * 0.75f), static_cast<int>(r.center().y)), kBackground), 12)
      << "fillAmount crops from the left";
}

TEST_F(SceneRenderingTest, PicturesComeFromThePainterGivenAndArePaintedAnewWhenItChanges) {
  TestScene scene;
  SceneObject& o = scene.engine.CreateObject("Sprite", scene.canvas);
  o.Add<UiRect>().size = {100.0f, 100.0f};
  o.Add<Image>().sprite = "any_picture";
  scene.Step();
  // Draws again at each call without running a frame, so only a change in the renderer can alter
  // the colour.
  const auto centre = [&] {
    const Picture shot = rig_->gl->Draw(scene.engine);
    return shot.AtScreen(kWidth / 2, kHeight / 2);
  };
  const auto solid = [](glm::u8vec4 color) {
    // A painter that ignores the name it is asked for and returns one flat colour.
    return [color](std::string_view) { return Picture::Filled(8, 8, color); };
  };
  rig_->gl->renderer().SetPicturePainter(solid({255, 0, 0, 255}));
  EXPECT_LT(Distance(centre(), {1, 0, 0, 1}), 12);
  // The sprite's name has not changed, so a renderer that kept pictures by name alone would still
  // show red. Setting a painter has to drop what the former one made.
  rig_->gl->renderer().SetPicturePainter(solid({0, 0, 255, 255}));
  EXPECT_LT(Distance(centre(), {0, 0, 1, 1}), 12) << "the red picture was kept";
  // Also puts the shared renderer back to its default for the tests that follow.
  rig_->gl->renderer().SetPicturePainter({});  // no painter: the labelled placeholder
  const glm::vec4 tile = glm::vec4(PlaceholderPicture("any_picture").At(64, 64)) / 255.0f;
  // The tile is scaled to 100 pixels here, which mixes neighbouring pixels, so the limit is wider
  // than for flat colours.
  EXPECT_LT(Distance(centre(), tile), 30);
}

// A chequer of 2-pixel black and white squares, 64 pixels a side: drawn at
// its own size its squares stand sharp; drawn eight times smaller in the
// scene, it should read as an even grey (its smaller levels), not as the
// squares that happen to fall under each pixel.
TEST_F(SceneRenderingTest, InterfacePicturesStaySharpAndDistantScenePicturesAverage) {
  const auto chequer = [](std::string_view) {
    // Starts white; the loop then blackens three bytes of every pixel in alternate squares and
    // leaves alpha at 255.
    Picture p = Picture::Filled(64, 64, {255, 255, 255, 255});
    for (int y = 0; y < 64; ++y)
      for (int x = 0; x < 64; ++x)
        if ((x / 2 + y / 2) % 2 == 0) std::fill_n(p.rgba.begin() + (y * 64 + x) * 4, 3, std::uint8_t{0});
    return p;
  };
  // The spread of green over the middle of a box of pixels around `at`.
  const auto spread = [](const Picture& shot, glm::ivec2 at, int half) {
    // Highest minus lowest green over (2 * half + 1) pixels each way: near 255 where black and
    // white both survive, near 0 for an even grey. The square must lie inside the picture and on
    // the object.
    int lo = 255, hi = 0;
    for (int y = at.y - half; y <= at.y + half; ++y)
      for (int x = at.x - half; x <= at.x + half; ++x) {
        lo = std::min<int>(lo, shot.AtScreen(x, y).g);
        hi = std::max<int>(hi, shot.AtScreen(x, y).g);
      }
    return hi - lo;
  };
  struct Case {
    const char* name;
    bool inInterface, inScene;
  };
  const Case cases[] = {
      {"interface only", true, false}, {"scene only", false, true}, {"interface, then scene", true, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Setting the painter again discards the picture made in the round before. Otherwise the later
    // cases would reuse it, and the order in which interface and scene ask for it would not be
    // tested.
    rig_->gl->renderer().SetPicturePainter(chequer);  // made anew for each case
    TestScene scene;
    // Objects named in this order, so the last case makes the picture for the interface first.
    SceneObject* image = nullptr;
    if (c.inInterface) {
      image = &scene.engine.CreateObject("Image", scene.canvas);
      image->Add<UiRect>().size = {64.0f, 64.0f};
      image->transform().SetLocalPosition({0.0f, 60.0f, 0.0f});
      image->Add<Image>().sprite = "chequer";
    }
    SceneObject& far = scene.Box("Far", {0.0f, -0.6f, 5.0f}, {1, 1, 1, 1}, MeshKind::Quad);
    far.transform().SetLocalScale(glm::vec3(0.2f));  // about 8 pixels across
    far.Get<Renderer>()->material.mainTexture = "chequer";
    // The quad is made in every case and only hidden when the scene has no part in it.
    far.SetActive(c.inScene);
    scene.Step();
    const Picture shot = rig_->gl->Draw(scene.engine);
    if (image) {
      const glm::vec2 centre = ScreenRect(*image).center();
      // At 64 pixels across, one texel falls on one pixel, so pure black and pure white should
      // both be found.
      EXPECT_GT(spread(shot, glm::ivec2(centre), 20), 200) << "squares blurred";
    }
    if (c.inScene) {
      // About eight texels fall under each pixel here, so picking single ones would give black or
      // white at random; averaged levels stay close together.
      EXPECT_LT(spread(shot, scene.SeenAt(far), 2), 60) << "squares alias in the distance";
    }
  }
  rig_->gl->renderer().SetPicturePainter({});
}

TEST_F(SceneRenderingTest, BlobShadowDarkensTheGroundUnderIt) {
  TestScene scene;
  scene.camera->transform().SetPosition({0.0f, 3.0f, 0.0f});
  scene.camera->transform().LookAt({0.0f, 0.0f, 5.0f});
  SceneObject& ground = scene.Box("Ground", {0.0f, -0.05f, 5.0f}, {0.9f, 0.9f, 0.9f, 1.0f});
  // The box is centred at y = -0.05 and 0.1 thick, so its top face lies exactly at y = 0.
  ground.transform().SetLocalScale({8.0f, 0.1f, 8.0f});
  SceneObject& shadow = scene.engine.CreateObject("Shadow");
  // A little above the ground, so the two surfaces do not share a depth. The object has no
  // renderer of its own: its name makes it a shadow.
  shadow.transform().SetPosition({0.0f, 0.01f, 5.0f});
  // Tips the shadow from upright to lying flat on the ground.
  shadow.transform().SetLocalEulerAngles({90.0f, 0.0f, 0.0f});
  shadow.transform().SetLocalScale({1.5f, 1.5f, 1.0f});
  scene.Step();
  const Picture shot = rig_->gl->Draw(scene.engine);
  const glm::ivec2 under = scene.SeenAt(shadow);
  // A point 2.5 to the side is clear of the shadow, which is 1.5 wide, but still on the ground,
  // which reaches 4 each way.
  const glm::vec3 aside = scene.camera->WorldToScreenPoint({2.5f, 0.0f, 5.0f});
  const int dark = shot.AtScreen(under.x, under.y).g, light = shot.AtScreen(static_cast<int>(aside.x), static_cast<int>(aside.y)).g;
  EXPECT_LT(dark, light - 60);
}

TEST_F(SceneRenderingTest, TranslucentSurfacesBlendOverWhatIsBehindThem) {
  TestScene scene;
  SceneObject& back = scene.Box("Back", {0.0f, 0.0f, 6.0f}, {1, 0, 0, 1});
  SceneObject& glass = scene.Box("Glass", {0.0f, 0.0f, 4.0f}, {1, 1, 1, 0.5f}, MeshKind::Quad);
  // Small enough that the red box fills all that is seen through it. Half white over red then
  // gives (1, 0.5, 0.5).
  glass.transform().SetLocalScale(glm::vec3(0.3f));
  scene.Step();
  const Picture shot = rig_->gl->Draw(scene.engine);
  const glm::ivec2 at = scene.SeenAt(glass);
  EXPECT_LT(Distance(shot.AtScreen(at.x, at.y), {1.0f, 0.5f, 0.5f, 1}), 16);
  (void)back;
}

TEST_F(SceneRenderingTest, Text3DIsDrawnAtItsObject) {
  if (!rig_->gl->renderer().fontProblem().empty()) GTEST_SKIP() << rig_->gl->renderer().fontProblem();
  TestScene scene;
  SceneObject& mark = scene.engine.CreateObject("Mark");
  mark.transform().SetPosition({-1.0f, 0.6f, 4.0f});
  auto& text = mark.Add<Text3D>();
  text.text = "ZZ";
  text.characterSize = 0.6f;
  text.color = {1, 1, 1, 1};
  scene.Step();
  const Picture shot = rig_->gl->Draw(scene.engine);
  const glm::ivec2 at = scene.SeenAt(mark);
  int near = 0, far = 0;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      // Only strong ink counts; faint glyph edges are passed over.
      if (Distance(shot.AtScreen(x, y), kBackground) < 200) continue;
      (std::abs(x - at.x) < 40 && std::abs(y - at.y) < 30 ? near : far)++;
    }
  EXPECT_GT(near, 40);
  // Text placed or scaled wrongly would leave ink outside the window of 40 by 30 pixels either way
  // around the object.
  EXPECT_EQ(far, 0);
}

// A text in the world is layered among the translucent things by its sort
// order, as a sprite is, whatever the depth: a panel in front of it with a
// higher order covers it, and a higher text order brings it over the panel.
TEST_F(SceneRenderingTest, Text3DIsLayeredByItsSortOrder) {
  if (!rig_->gl->renderer().fontProblem().empty()) GTEST_SKIP() << rig_->gl->renderer().fontProblem();
  struct Case {
    const char* name;
    int textOrder;
    bool textSeen;
  };
  const Case cases[] = {{"under the panel", 0, false}, {"over the panel", 2, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestScene scene;
    SceneObject& panel = scene.Box("Panel", {0.0f, 0.6f, 3.0f}, {0.9f, 0.1f, 0.1f, 0.97f}, MeshKind::Quad);
    panel.transform().SetLocalScale({2.5f, 1.5f, 1.0f});
    panel.Get<Renderer>()->sortingOrder = 1;
    SceneObject& mark = scene.engine.CreateObject("Mark");
    mark.transform().SetPosition({0.0f, 0.6f, 4.0f});  // behind the panel
    auto& text = mark.Add<Text3D>();
    text.text = "ZZ";
    text.characterSize = 0.6f;
    text.color = {1, 1, 1, 1};
    text.sortingOrder = c.textOrder;
    scene.Step();
    const Picture shot = rig_->gl->Draw(scene.engine);
    const glm::ivec2 at = scene.SeenAt(mark);
    int white = 0;
    for (int y = at.y - 30; y < at.y + 30; ++y)
      for (int x = at.x - 40; x < at.x + 40; ++x)
        if (Distance(shot.AtScreen(x, y), {1.0f, 1.0f, 1.0f, 1.0f}) < 40) ++white;
    if (c.textSeen)
      EXPECT_GT(white, 15);
    else
      EXPECT_EQ(white, 0);
  }
}

TEST_F(SceneRenderingTest, SteadyFramesAllocateNothing) {
  if (!BABYCARE_COUNTS_ALLOCATIONS) GTEST_SKIP() << "allocations are counted in builds without AddressSanitizer";
  TestScene scene;
  for (int i = 0; i < 8; ++i) {
    // Opaque and translucent boxes alternate, and two in three carry a picture, so the measured
    // frames go through each of these ways of drawing.
    SceneObject& box = scene.Box("Box" + std::to_string(i), {-1.5f + 0.4f * static_cast<float>(i), 0.0f, 5.0f},
                                 {0.2f, 0.6f, 0.9f, i % 2 ? 0.5f : 1.0f});
    box.Get<Renderer>()->material.mainTexture = i % 3 ? "some_picture" : "";
  }
  SceneObject& mark = scene.engine.CreateObject("Mark");
  mark.transform().SetPosition({0.0f, 1.0f, 4.0f});
  mark.Add<Text3D>().text = "Zz 宝宝";
  SceneObject& light = scene.engine.CreateObject("Light");
  light.Add<Light>();
  // The interface is left out: the engine's UiSystem::DrawList() returns a new list each call.
  scene.canvas->SetActive(false);
  scene.Step();
  // Warms up everything that is made on first use; the same scene is drawn again below, so nothing
  // new should be needed.
  for (int i = 0; i < 3; ++i) rig_->gl->Draw(scene.engine);  // pictures and glyphs made once
  // Render is called directly below, because Draw also returns a Picture, whose pixels need
  // memory. The target therefore has to be bound by hand.
  rig_->gl->target().Bind();
  allocations = 0;
  counting = true;
  // Nothing else stands between setting and clearing the flag, as a test macro there could
  // allocate and be counted.
  for (int i = 0; i < 5; ++i) rig_->gl->renderer().Render(scene.engine, kWidth, kHeight);
  counting = false;
  EXPECT_EQ(allocations.load(), 0);
}

}  // namespace
}  // namespace platform::desktop

namespace platform::desktop {
namespace {

TEST_F(SceneRenderingTest, ObjectsNamedShadowOrShadowUnderscoreSomethingAreBlobShadows) {
  const struct {
    const char* name;
    // The name must be exactly Shadow, or Shadow_ with at least one character after it; a bare
    // Shadow_, a longer word or a prefix does not count. Each case has its own scene, so the
    // shadow count is 0 or 1.
    bool shadow;
  } cases[] = {{"Shadow", true}, {"Shadow_Bed", true}, {"Shadow_", false}, {"Shadows", false}, {"Bed_Shadow", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TestScene scene;
    SceneObject& o = scene.engine.CreateObject(c.name);
    o.transform().SetPosition({0.0f, 0.0f, 4.0f});
    scene.Step();
    rig_->gl->Draw(scene.engine);
    EXPECT_EQ(rig_->gl->renderer().lastFrame().shadows, c.shadow ? 1 : 0);
  }
}

class ParticleRenderingTest : public SceneRenderingTest {
 protected:
  void SetUp() override {
    SceneRenderingTest::SetUp();
    // The skip in the base SetUp returns only from that function. Without this line the code would
    // go on and use a rig that has no context.
    if (IsSkipped()) return;
    ParticleSystem& particles = rig_->gl->renderer().particles();
    particles.Expire(1e9);  // the rig outlives the tests: no burst of an earlier one
    EmitterDef white;
    white.count = 4;
    white.lifetime = 1.0f;
    white.lifetimeJitter = 0.0f;
    white.velocity = glm::vec3(0.0f);
    white.velocitySpread = glm::vec3(0.0f);
    white.spawnSpread = glm::vec3(0.0f);
    white.startSize = white.endSize = 0.8f;
    white.fadeIn = white.fadeOut = 0.0f;
    particles.Define("white", white);
    // Joins this test's engine to the shared renderer, so that BurstAt on the engine ends up in
    // the particle system drawn here.
    scene.engine.Use<Particles>().SetService(rig_->gl->renderer().particleService());
  }
  void TearDown() override {
    // TearDown runs after a skipped SetUp as well, hence the check. Bursts are cleared so that
    // none lives on into another test.
    if (rig_->gl) rig_->gl->renderer().particles().Expire(1e9);
  }
  TestScene scene;
};

TEST_F(ParticleRenderingTest, ABurstShowsWhereItStartsForItsLifeThenIsGone) {
  SceneObject& at = scene.engine.CreateObject("At");
  at.transform().SetPosition({0.0f, 0.0f, 4.0f});
  scene.Step();
  const glm::ivec2 pixel = scene.SeenAt(at);
  EXPECT_LT(Distance(rig_->gl->Draw(scene.engine).AtScreen(pixel.x, pixel.y), kBackground), 12);
  ASSERT_TRUE(scene.engine.Use<Particles>().BurstAt("white", at));
  scene.Step();
  EXPECT_LT(Distance(rig_->gl->Draw(scene.engine).AtScreen(pixel.x, pixel.y), {1, 1, 1, 1}), 12);
  EXPECT_EQ(rig_->gl->renderer().lastFrame().particles, 4);
  // With the step before, 61 frames have passed since the burst, a little over its life of 1 s.
  for (int i = 0; i < 60; ++i) scene.Step();
  EXPECT_LT(Distance(rig_->gl->Draw(scene.engine).AtScreen(pixel.x, pixel.y), kBackground), 12);
  EXPECT_EQ(rig_->gl->renderer().lastFrame().particles, 0);
  // The finished burst has been dropped from the system, not merely left undrawn.
  EXPECT_EQ(rig_->gl->renderer().particles().liveBursts(), 0u);
}

// The heads-up layer stands far from the room: a camera draws only the
// particles in front of it and within its far plane.
TEST_F(ParticleRenderingTest, ParticlesBehindTheCameraOrPastItsFarPlaneAreLeftOut) {
  scene.camera->farClip = 20.0f;
  for (const glm::vec3 where : {glm::vec3(0.0f, 0.0f, -4.0f), glm::vec3(0.0f, 0.0f, 30.0f)}) {
    SceneObject& at = scene.engine.CreateObject("At");
    at.transform().SetPosition(where);
    scene.engine.Use<Particles>().BurstAt("white", at);
  }
  scene.Step();
  rig_->gl->Draw(scene.engine);
  // Both bursts are still alive: leaving them out is the camera's doing and must not end them, as
  // another view might show them.
  EXPECT_EQ(rig_->gl->renderer().particles().liveBursts(), 2u);
  EXPECT_EQ(rig_->gl->renderer().lastFrame().particles, 0);
}

}  // namespace
}  // namespace platform::desktop

namespace platform::desktop {
namespace {

// A fade on a panel draws it and its children smaller about its centre and
// see-through; where it is laid out (and hit) stays the same.
TEST_F(SceneRenderingTest, AUiFadeShrinksAndFadesThePanelAndItsChildrenAsDrawnOnly) {
  TestScene scene;
  SceneObject& panel = scene.engine.CreateObject("Panel", scene.canvas);
  panel.Add<UiRect>().size = {200.0f, 160.0f};
  panel.Add<Image>().color = {1, 0, 0, 1};
  SceneObject& corner = scene.engine.CreateObject("Corner", &panel);
  auto& cornerRect = corner.Add<UiRect>();
  // Puts the child in the panel's upper right corner, so that shrinking about the panel's centre
  // visibly moves it as well as making it smaller.
  cornerRect.anchor = cornerRect.pivot = {1.0f, 1.0f};
  cornerRect.size = {40.0f, 40.0f};
  corner.Add<Image>().color = {0, 1, 0, 1};
  auto& fade = panel.Add<UiFade>();
  fade.alpha = 0.5f;
  fade.scale = 0.5f;
  scene.Step();
  const Rect laidOut = ScreenRect(panel), cornerBox = ScreenRect(corner);
  const Picture shot = rig_->gl->Draw(scene.engine);
  const glm::vec2 c = laidOut.center();
  // Half red and half background: 0.5 * 1 + 0.5 * 0.1 = 0.55 for red, 0.05 for green and 0.15 for
  // blue.
  EXPECT_LT(Distance(shot.AtScreen(static_cast<int>(c.x), static_cast<int>(c.y)), glm::vec4(0.55f, 0.05f, 0.15f, 1)),
            16)
      << "half the red over the background";
  // The panel is laid out from x = 60 to 260 but drawn from 110 to 210, so x = 68 must show the
  // background.
  EXPECT_LT(Distance(shot.AtScreen(static_cast<int>(laidOut.x + 8), static_cast<int>(c.y)), kBackground), 12)
      << "the edge of the laid-out panel is outside the drawn one";
  // The child's corner box moves in with the panel (its drawn centre half way
  // to the panel's) and is half green over the drawn panel.
  const glm::vec2 drawnCorner = c + (cornerBox.center() - c) * 0.5f;
  EXPECT_LT(Distance(shot.AtScreen(static_cast<int>(drawnCorner.x), static_cast<int>(drawnCorner.y)),
                     glm::vec4(0.275f, 0.525f, 0.075f, 1)),
            16);
  EXPECT_EQ(ScreenRect(panel), laidOut) << "layout is not the fade's";
  // No frame is run after this: the renderer reads the fade when it draws.
  fade.alpha = 0.0f;
  rig_->gl->Draw(scene.engine);
  EXPECT_EQ(rig_->gl->renderer().lastFrame().interfaceParts, 0) << "a wholly faded panel costs nothing";
}

}  // namespace
}  // namespace platform::desktop

namespace platform::desktop {
namespace {

// A red panel in the middle of the canvas under a fade with `outSeconds`.
SceneObject& FadingPanel(TestScene& scene, float outSeconds) {
  SceneObject& panel = scene.engine.CreateObject("Panel", scene.canvas);
  panel.Add<UiRect>().size = {200.0f, 160.0f};
  panel.Add<Image>().color = {1, 0, 0, 1};
  panel.Add<UiFade>().outSeconds = outSeconds;
  return panel;
}

// A panel hidden under a fade with outSeconds is still drawn, fading, for
// that long, while it is hidden at once for everything else: a press on its
// button reaches nothing and its state reads inactive in the same frame.
TEST_F(SceneRenderingTest, AClosedPanelFadesOutAsDrawnOnlyAndTakesNoPress) {
  TestScene scene;
  SceneObject& panel = FadingPanel(scene, 0.3f);
  int clicks = 0;
  panel.Add<Button>().AddClickHandler([&clicks] { ++clicks; });
  scene.Step();
  const glm::vec2 c = ScreenRect(panel).center();
  // Each call draws the scene again but leaves engine time alone.
  const auto red = [&] {
    return static_cast<int>(rig_->gl->Draw(scene.engine).AtScreen(static_cast<int>(c.x), static_cast<int>(c.y)).r);
  };
  ASSERT_GT(red(), 240);
  panel.SetActive(false);
  EXPECT_FALSE(panel.activeInHierarchy()) << "hidden at once for the runner";
  scene.engine.input().FeedPointerDown(c);  // the panel's centre, the same from either edge
  scene.Step();
  // One frame of 1/60 s into a fade of 0.3 s, so most of the red is still there.
  const int justClosed = red();
  EXPECT_GT(justClosed, 200) << "drawn in its last look as the fade starts";
  // The fade has to follow engine time; if each drawing moved it on, this second picture would be
  // darker.
  EXPECT_EQ(red(), justClosed) << "drawing the same frame again gives the same picture";
  // Completes the click in a later frame. Had the press reached the button, its handler would
  // count here.
  scene.engine.input().FeedPointerUp();
  scene.Step();
  EXPECT_EQ(clicks, 0) << "a closing panel takes no press";
  // Eight steps in all since the panel was hidden, 8 / 60 = 0.133 s of the 0.3 s, so the red must
  // lie between its first value and the background.
  for (int i = 0; i < 6; ++i) scene.Step();  // 0.13 s in
  const int halfWay = red();
  EXPECT_LT(halfWay, justClosed);
  EXPECT_GT(halfWay, static_cast<int>(kBackground.r * 255.0f) + 20);
  // Twenty steps in all, 0.333 s, so the fade has ended.
  for (int i = 0; i < 12; ++i) scene.Step();  // past 0.3 s
  EXPECT_LT(Distance(rig_->gl->Draw(scene.engine).AtScreen(static_cast<int>(c.x), static_cast<int>(c.y)), kBackground),
            6)
      << "gone once the fade is over";
  EXPECT_EQ(rig_->gl->renderer().lastFrame().interfaceParts, 0);
}

TEST_F(SceneRenderingTest, AFadeOutEndsWhenThePanelShowsAgainOrIsRemovedAndNeedsOutSeconds) {
  const struct {
    const char* what;
    float outSeconds;
    bool showAgain, remove;
    int partsAfterHide;
  } cases[] = {
      {"no outSeconds: gone at once", 0.0f, false, false, 0},
      {"shown again: drawn once, live", 0.3f, true, false, 1},
      {"removed: gone", 0.3f, false, true, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TestScene scene;
    SceneObject& panel = FadingPanel(scene, c.outSeconds);
    scene.Step();
    rig_->gl->Draw(scene.engine);
    panel.SetActive(false);
    scene.Step();
    // The fade out is under way and has been drawn once before the case shows the panel again or
    // removes it.
    rig_->gl->Draw(scene.engine);
    // Showing it again must end the fade: the count of 1 rules out a live panel drawn together
    // with its fading copy.
    if (c.showAgain) panel.SetActive(true);
    if (c.remove) scene.engine.Remove(panel);
    scene.Step();
    rig_->gl->Draw(scene.engine);
    EXPECT_EQ(rig_->gl->renderer().lastFrame().interfaceParts, c.partsAfterHide);
  }
}

// A SceneTint on a camera darkens the lit surfaces it draws; another camera
// and the light's fields are left as they are.
TEST_F(SceneRenderingTest, ASceneTintDarkensLitSurfacesAndLeavesLightFieldsAlone) {
  TestScene scene;
  SceneObject& box = scene.Box("Box", {0.0f, 0.0f, 4.0f}, {1, 1, 1, 1});
  SceneObject& sun = scene.engine.CreateObject("Sun");
  auto& light = sun.Add<Light>();
  light.intensity = 0.3f;  // with the ambient light, short of white
  // The light stands at the origin like the camera and shines along +z, so it falls on the face
  // that the camera sees.
  sun.transform().LookAt({0.0f, 0.0f, 1.0f});
  scene.Step();
  const glm::ivec2 at = scene.SeenAt(box);
  const glm::u8vec4 plain = rig_->gl->Draw(scene.engine).AtScreen(at.x, at.y);
  auto& tint = scene.camera->object().Add<SceneTint>();
  tint.color = {0.5f, 0.5f, 1.0f};
  // Black, so if a tint on a light did have an effect, the box would turn dark and the checks
  // below would fail.
  sun.Add<SceneTint>().color = glm::vec3(0.0f);  // not on a camera: no effect
  scene.Step();
  const glm::u8vec4 tinted = rig_->gl->Draw(scene.engine).AtScreen(at.x, at.y);
  // The tint multiplies each channel: red by 0.5 gives half the plain value, while blue by 1 stays
  // as it was.
  EXPECT_NEAR(tinted.r, plain.r / 2, 3);
  EXPECT_NEAR(tinted.b, plain.b, 3);
  // The tint is applied in drawing only. Writing it into the light would change what other cameras
  // see and would darken it further with each frame.
  EXPECT_EQ(light.color, glm::vec3(1.0f));
  EXPECT_FLOAT_EQ(light.intensity, 0.3f);
}

}  // namespace
}  // namespace platform::desktop

namespace platform::desktop {
namespace {

// A dark veil over the scene and the parts drawn before it, under a panel:
// every pixel as blending the veil over the frame without it would give,
// whether the veil is black over the whole screen (the renderer need not
// blend it) or not. A bright lit box saturates: the veil darkens its
// clamped colour, not the light it was given. (A translucent surface whose
// blend sums past white is left out: a folded veil darkens the sum before
// the clamp, so it shows a step brighter.)
TEST_F(SceneRenderingTest, AVeilDarkensWhatLiesUnderItAsBlendingItWould) {
  struct Case {
    const char* name;
    glm::vec4 color;
    bool wholeScreen;
  };
  const Case cases[] = {
      {"black over the whole screen", {0.0f, 0.0f, 0.0f, 0.45f}, true},
      {"black over the left half", {0.0f, 0.0f, 0.0f, 0.45f}, false},
      {"grey over the whole screen", {0.5f, 0.5f, 0.5f, 0.45f}, true},
      {"two black veils", {0.0f, 0.0f, 0.0f, 0.3f}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestScene scene;
    SceneObject& box = scene.Box("Box", {0.0f, 0.0f, 4.0f}, {1.0f, 0.8f, 0.3f, 1.0f});
    SceneObject& glass = scene.Box("Glass", {-0.5f, 0.0f, 3.0f}, {0.2f, 0.3f, 0.4f, 0.5f}, MeshKind::Quad);
    SceneObject& sun = scene.engine.CreateObject("Sun");
    sun.Add<Light>().intensity = 1.5f;  // with the ambient light, past white
    sun.transform().LookAt({0.0f, 0.0f, 1.0f});
    const auto part = [&](const char* name, glm::vec2 anchor, glm::vec2 size, glm::vec4 color) -> Image& {
      SceneObject& o = scene.engine.CreateObject(name, scene.canvas);
      auto& rect = o.Add<UiRect>();
      rect.anchor = rect.pivot = anchor;
      rect.size = size;
      auto& image = o.Add<Image>();
      image.color = color;
      return image;
    };
    part("Under", {0.0f, 1.0f}, {80.0f, 60.0f}, {0.9f, 0.9f, 0.2f, 0.8f});
    std::vector<Image*> veils;
    const int count = std::string_view(c.name).starts_with("two") ? 2 : 1;
    for (int i = 0; i < count; ++i) {
      Image& veil = part("Veil", {0.0f, 0.0f}, {kWidth / 2.0f, static_cast<float>(kHeight)}, c.color);
      if (c.wholeScreen) veil.object().Get<UiRect>()->stretch = true;
      veils.push_back(&veil);
    }
    const Image& over = part("Over", {1.0f, 1.0f}, {80.0f, 60.0f}, {0.2f, 0.9f, 0.9f, 1.0f});
    scene.Step();
    const Picture veiled = rig_->gl->Draw(scene.engine);
    for (Image* veil : veils) veil->SetEnabled(false);
    scene.Step();
    const Picture plain = rig_->gl->Draw(scene.engine);

    const Rect covered = ScreenRect(veils.front()->object()), top = ScreenRect(over.object());
    const auto inside = [](const Rect& r, glm::ivec2 p) {
      return p.x >= r.x && p.x < r.x + r.w && p.y >= r.y && p.y < r.y + r.h;
    };
    const glm::ivec2 seen[] = {scene.SeenAt(box),           scene.SeenAt(glass), {20, kHeight - 20},
                               {kWidth - 20, kHeight - 20}, {kWidth - 20, 20},   {20, 20}};
    for (const glm::ivec2 at : seen) {
      const bool under = inside(covered, at) && !inside(top, at);
      glm::vec4 expected = glm::vec4(plain.AtScreen(at.x, at.y)) / 255.0f;
      if (under)
        for (int i = 0; i < count; ++i) expected = expected * (1.0f - c.color.a) + c.color * c.color.a;
      EXPECT_LT(Distance(veiled.AtScreen(at.x, at.y), expected), 6) << "at " << at.x << ", " << at.y;
    }
  }
}

}  // namespace
}  // namespace platform::desktop

namespace platform::desktop {
namespace {

// A flat picture seen evenly (square to a perspective camera, or under an
// orthographic one at any turn) is sampled at one level for the whole
// quad: the level a per-pixel choice gives, so the pixels are the same. A
// blend shape with no morph keeps the quad plain but drawn with the choice
// per pixel: the reference.
TEST_F(SceneRenderingTest, AnEvenlySeenPictureIsSampledAtTheLevelEachPixelWouldChoose) {
  const auto stripes = [](std::string_view) {
    Picture p = Picture::Filled(64, 64, {255, 255, 255, 255});
    for (int y = 0; y < 64; ++y)
      for (int x = 0; x < 64; ++x) {
        std::uint8_t* px = p.rgba.data() + (y * 64 + x) * 4;
        px[0] = static_cast<std::uint8_t>(x * 4);
        if ((x / 2 + y / 2) % 2 == 0) px[1] = 0;  // fine squares that average away in the smaller levels
        px[2] = static_cast<std::uint8_t>(y * 4);
      }
    return p;
  };
  struct Case {
    const char* name;
    bool orthographic;
    float size;           // world units across; the camera shows about 5.8 (perspective, at 5) or 6 (orthographic)
    float turn;           // degrees about the view axis
    float squash = 1.0f;  // its height over its width
    MeshKind mesh = MeshKind::Quad;
    int oneLevel = 1;  // meshes expected sampled at one level
  };
  const Case cases[] = {
      {"perspective, magnified", false, 4.0f, 0.0f},
      {"perspective, about its size", false, 1.2f, 0.0f},
      {"perspective, a third", false, 0.4f, 0.0f},
      {"perspective, a tenth", false, 0.12f, 0.0f},
      {"orthographic, magnified", true, 4.0f, 0.0f},
      {"orthographic, a quarter", true, 0.3f, 0.0f},
      {"orthographic, a quarter, turned", true, 0.3f, 30.0f},
      {"orthographic, stretched", true, 2.5f, 10.0f, 0.3f},
      // A box shows the picture on each face: one level only when no face it shows is smaller than the picture.
      {"box, magnified, square on", false, 3.0f, 0.0f, 1.0f, MeshKind::Box, 1},
      {"box, magnified, turned", false, 3.0f, 20.0f, 1.0f, MeshKind::Box, 0},
      {"box, small", false, 0.5f, 20.0f, 1.0f, MeshKind::Box, 0},
  };
  rig_->gl->renderer().SetPicturePainter(stripes);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TestScene scene;
    scene.camera->orthographic = c.orthographic;
    scene.camera->orthographicSize = 3.0f;
    SceneObject& quad = scene.Box("Picture", {0.0f, 0.0f, 5.0f}, {1, 1, 1, 1}, c.mesh);
    quad.transform().SetLocalScale({c.size, c.size * c.squash, c.mesh == MeshKind::Box ? c.size : 1.0f});
    quad.transform().SetLocalEulerAngles(c.mesh == MeshKind::Box ? glm::vec3(c.turn, c.turn, 0.0f)
                                                                 : glm::vec3(0.0f, 0.0f, c.turn));
    Renderer& r = *quad.Get<Renderer>();
    r.material.mainTexture = "stripes";
    scene.Step();
    const Picture oneLevel = rig_->gl->Draw(scene.engine);
    EXPECT_EQ(rig_->gl->renderer().lastFrame().oneLevel, c.oneLevel);
    r.blendShapes = {"no such morph"};
    scene.Step();
    const Picture perPixel = rig_->gl->Draw(scene.engine);
    EXPECT_EQ(rig_->gl->renderer().lastFrame().oneLevel, 0);
    int worst = 0;
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x)
        worst = std::max(worst, Distance(oneLevel.AtScreen(x, y), glm::vec4(perPixel.AtScreen(x, y)) / 255.0f));
    EXPECT_LE(worst, 6);
  }
  rig_->gl->renderer().SetPicturePainter({});
}

}  // namespace
}  // namespace platform::desktop
