// SDL events into the engine's input: pointer pixels with y up, the back
// keys, the first finger, and typing into the on-screen keyboard.
#include "platform/desktop/input_mapper.h"

#include <SDL.h>

#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "platform/ui/ui.h"

namespace platform::desktop {
namespace {

// Builds SDL events by hand and passes them to an InputMapper together with an Engine and a
// WindowMetrics, with no real window involved. Pointer and back-key results are read from
// engine.input() after RunFrame, since a frame has to run between feeding an event and checking
// it; typed text is read straight from the open keyboard. Handle's return value tells whether the
// mapper used the event, so the tests expect false for ignored ones. The mapper remembers which
// fingers are down between calls, so the order of events within a test matters.
constexpr float kFrame = 1.0f / 60.0f;

EngineSetup ScreenOf(int width, int height) {
  EngineSetup setup;
  setup.screenWidth = width;
  setup.screenHeight = height;
  return setup;
}

// The event is zeroed first, so fields not set here hold no leftovers. A `which` of 0 stands for
// an ordinary mouse; one test overwrites it to imitate a touch.
SDL_Event MouseButton(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT) {
  SDL_Event e{};
  e.type = type;
  e.button.button = button;
  e.button.which = 0;
  e.button.x = x;
  e.button.y = y;
  return e;
}

// SDL gives finger positions as fractions of the window from 0 to 1, with y down, not as pixels: x
// 0.25 in a window 200 wide is pixel column 50.
SDL_Event Finger(Uint32 type, SDL_FingerID id, float x, float y) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.fingerId = id;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}

SDL_Event KeyEvent(Uint32 type, SDL_Keycode key, bool repeat = false) {
  SDL_Event e{};
  e.type = type;
  e.key.keysym.sym = key;
  e.key.repeat = repeat ? 1 : 0;
  return e;
}

SDL_Event TextEvent(const char* text) {
  SDL_Event e{};
  e.type = SDL_TEXTINPUT;
  // At most size - 1 bytes are copied into a zeroed event, so the text stays terminated. Longer
  // text would be cut by bytes, perhaps inside a character, so keep test strings short.
  std::strncpy(e.text.text, text, sizeof(e.text.text) - 1);
  return e;
}

// Two buttons of 400 x 120 reference pixels, one above the other, on a
// 1280 x 720 canvas; each counts its clicks.
class PointerMappingTest : public ::testing::Test {
 protected:
  // Replaces the engine, so `top` and `bottom` from an earlier call dangle until they are set
  // again here. The mapper and the click counters live on in the fixture.
  void Build(glm::ivec2 screen) {
    engine = std::make_unique<Engine>(ScreenOf(screen.x, screen.y));
    SceneObject& canvas = engine->CreateObject("Canvas");
    canvas.Add<UiCanvas>();
    top = &MakeButton(canvas, "Top", {0.0f, 70.0f}, &topClicks);
    bottom = &MakeButton(canvas, "Bottom", {0.0f, -70.0f}, &bottomClicks);
    engine->RunFrame(kFrame);
  }
  SceneObject& MakeButton(SceneObject& canvas, const char* name, glm::vec2 position, int* clicks) {
    SceneObject& o = engine->CreateObject(name, &canvas);
    o.Add<UiRect>().size = {400.0f, 120.0f};
    o.transform().SetLocalPosition({position.x, position.y, 0.0f});
    o.Add<Image>();
    o.Add<Button>().AddClickHandler([clicks] { ++*clicks; });
    return o;
  }
  // A frame runs after the press and another after the release, so the engine meets them in
  // separate frames.
  void Click(glm::ivec2 windowPoint, const WindowMetrics& metrics) {
    mapper.Handle(MouseButton(SDL_MOUSEBUTTONDOWN, windowPoint.x, windowPoint.y), *engine, metrics);
    engine->RunFrame(kFrame);
    mapper.Handle(MouseButton(SDL_MOUSEBUTTONUP, windowPoint.x, windowPoint.y), *engine, metrics);
    engine->RunFrame(kFrame);
  }

  std::unique_ptr<Engine> engine;
  InputMapper mapper;
  SceneObject* top = nullptr;
  SceneObject* bottom = nullptr;
  int topClicks = 0, bottomClicks = 0;
};

TEST_F(PointerMappingTest, ClickReachesTheButtonTheEngineHitTests) {
  struct Case {
    const char* what;
    WindowMetrics metrics;
  };
  const Case cases[] = {
      {"plain", {{1280, 720}, {1280, 720}}},
      {"high density", {{640, 360}, {1280, 720}}},
      {"resized", {{960, 540}, {960, 540}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The engine is sized by the drawable, not the window; the two differ in the high density
    // case.
    Build(c.metrics.drawable);
    // A point a little inside the top edge of the upper button, in window coordinates (y down).
    const Rect upper = ScreenRect(*top);
    // Drawable pixels to window units: 0.5 on both axes for a 640 x 360 window with a 1280 x 720
    // drawable.
    const glm::vec2 scale = glm::vec2(c.metrics.window) / glm::vec2(c.metrics.drawable);
    // At 1280 x 720 the upper button spans y 370 to 490, so the point is 720 - 484 = 236 down from
    // the top. Left unflipped, 236 would lie in the lower button (230 to 350), so a missing flip
    // shows up as a click on the wrong button.
    const glm::ivec2 windowPoint(static_cast<int>(upper.center().x * scale.x),
                                 static_cast<int>((static_cast<float>(c.metrics.drawable.y) - (upper.y + upper.h - 6.0f)) * scale.y));
    const glm::vec2 pixel = InputMapper::ToScreenPixel(glm::vec2(windowPoint), c.metrics);
    // Checked before clicking, so a wrong coordinate is told apart from a click that goes astray.
    ASSERT_EQ(engine->Use<UiSystem>().HitTest(pixel).get(), top);
    Click(windowPoint, c.metrics);
    EXPECT_EQ(topClicks, 1);
    EXPECT_EQ(bottomClicks, 0);
    // Build does not reset the counters, and the next case expects exactly one click again.
    topClicks = bottomClicks = 0;
  }
}

// The dense case (159, 99) scales by 2 to (318, 198); half a pixel is added to x, and y becomes
// 200 - 198 - 0.5 = 1.5. In the boxed case the game area's offset comes off too: window y 10 gives
// 200 - 10 - 0.5 - 10 = 179.5.
TEST(PointerPixels, AreThePressedPixelsCentresWithYUp) {
  const WindowMetrics plain{{320, 200}, {320, 200}}, dense{{160, 100}, {320, 200}};
  // A game area 320 x 180 letterboxed 10 pixels up in a 320 x 200 window.
  const WindowMetrics boxed{{320, 200}, {320, 200}, {0, 10}};
  struct Case {
    WindowMetrics metrics;
    glm::vec2 window;
    glm::vec2 pixel;
  };
  const Case cases[] = {
      {plain, {0, 0}, {0.5f, 199.5f}},  {plain, {319, 199}, {319.5f, 0.5f}}, {plain, {10, 150}, {10.5f, 49.5f}},
      {dense, {0, 0}, {0.5f, 199.5f}},  {dense, {159, 99}, {318.5f, 1.5f}},  {boxed, {0, 10}, {0.5f, 179.5f}},
      {boxed, {5, 199}, {5.5f, -9.5f}},  // in the band below the game: off its screen
  };
  // Exact comparison works because these halves have exact float values.
  for (const Case& c : cases) EXPECT_EQ(InputMapper::ToScreenPixel(c.window, c.metrics), c.pixel);
  EXPECT_EQ(InputMapper::FingerToScreenPixel({0.0f, 0.0f}, plain), glm::vec2(0.5f, 199.5f));
  // A fraction of 1.0 would scale to column 320, one past the end, so it must land on the last
  // pixel, 319.
  EXPECT_EQ(InputMapper::FingerToScreenPixel({1.0f, 1.0f}, plain), glm::vec2(319.5f, 0.5f));
  EXPECT_EQ(InputMapper::FingerToScreenPixel({0.0f, 0.0f}, boxed), glm::vec2(0.5f, 189.5f));
}

TEST(PointerMapping, FirstFingerIsThePointerAndOthersAreIgnored) {
  Engine engine(ScreenOf(200, 100));
  InputMapper mapper;
  const WindowMetrics metrics{{200, 100}, {200, 100}};
  mapper.Handle(Finger(SDL_FINGERDOWN, 7, 0.25f, 0.5f), engine, metrics);
  EXPECT_FALSE(mapper.Handle(Finger(SDL_FINGERDOWN, 8, 0.9f, 0.9f), engine, metrics));
  // Even a left press from a real mouse is refused while a finger holds the pointer.
  EXPECT_FALSE(mapper.Handle(MouseButton(SDL_MOUSEBUTTONDOWN, 5, 5), engine, metrics));
  engine.RunFrame(kFrame);
  EXPECT_TRUE(engine.input().pointerDown());
  EXPECT_EQ(engine.input().pointerPosition(), glm::vec2(50.5f, 49.5f));
  // Lifting a finger that is not the pointer must not release it; the next frame still reads held.
  EXPECT_FALSE(mapper.Handle(Finger(SDL_FINGERUP, 8, 0.9f, 0.9f), engine, metrics));
  engine.RunFrame(kFrame);
  EXPECT_TRUE(engine.input().pointerHeld());
  // Motion and lift arrive before the same frame, and the position must still follow to the last
  // point: 0.5 x 200 gives 100.5, and y 0 gives 99.5.
  mapper.Handle(Finger(SDL_FINGERMOTION, 7, 0.5f, 0.0f), engine, metrics);
  mapper.Handle(Finger(SDL_FINGERUP, 7, 0.5f, 0.0f), engine, metrics);
  engine.RunFrame(kFrame);
  EXPECT_EQ(engine.input().pointerPosition(), glm::vec2(100.5f, 99.5f));
  engine.RunFrame(kFrame);
  EXPECT_TRUE(engine.input().pointerUp() || !engine.input().pointerHeld());
  // Right clicks and SDL's touch copies of the mouse are not the pointer.
  EXPECT_FALSE(mapper.Handle(MouseButton(SDL_MOUSEBUTTONDOWN, 5, 5, SDL_BUTTON_RIGHT), engine, metrics));
  // SDL can send a mouse event for a touch as well, marked by this id; taking both would count one
  // tap twice.
  SDL_Event copy = MouseButton(SDL_MOUSEBUTTONDOWN, 5, 5);
  copy.button.which = SDL_TOUCH_MOUSEID;
  EXPECT_FALSE(mapper.Handle(copy, engine, metrics));
}

// Steering with two fingers: the finger that stays on the glass goes on as
// the held pointer when the first lifts; one that has lifted never does.
TEST(PointerMapping, TheFingerThatStaysSteersWhenThePointersLifts) {
  Engine engine(ScreenOf(200, 100));
  InputMapper mapper;
  const WindowMetrics metrics{{200, 100}, {200, 100}};
  const auto frame = [&]() -> const Input& {
    engine.RunFrame(kFrame);
    return engine.input();
  };
  mapper.Handle(Finger(SDL_FINGERDOWN, 7, 0.25f, 0.5f), engine, metrics);
  mapper.Handle(Finger(SDL_FINGERDOWN, 8, 0.75f, 0.5f), engine, metrics);
  // If finger 9 wrongly took over, the position would read (20.5, 89.5) instead of finger 8's.
  mapper.Handle(Finger(SDL_FINGERDOWN, 9, 0.1f, 0.1f), engine, metrics);
  mapper.Handle(Finger(SDL_FINGERUP, 9, 0.1f, 0.1f), engine, metrics);  // lifts first: out of the game
  // Finger 8 is not yet the pointer, but its movement has to be remembered: the hand-over below
  // expects y 100 - 25 - 0.5 = 74.5, not the 49.5 where it first touched.
  mapper.Handle(Finger(SDL_FINGERMOTION, 8, 0.75f, 0.25f), engine, metrics);
  EXPECT_TRUE(frame().pointerDown());
  mapper.Handle(Finger(SDL_FINGERUP, 7, 0.25f, 0.5f), engine, metrics);
  // `after` refers to the engine's live input, so it has to be read before frame() is called
  // again.
  const Input& after = frame();
  EXPECT_TRUE(after.pointerHeld()) << "the second finger holds the pointer";
  EXPECT_FALSE(after.pointerUp());
  EXPECT_FALSE(after.pointerDown()) << "a hand-over is no new press";
  EXPECT_EQ(after.pointerPosition(), glm::vec2(150.5f, 74.5f)) << "where the second finger rests";
  EXPECT_TRUE(mapper.Handle(Finger(SDL_FINGERMOTION, 8, 0.5f, 0.0f), engine, metrics));
  EXPECT_EQ(frame().pointerPosition(), glm::vec2(100.5f, 99.5f));
  mapper.Handle(Finger(SDL_FINGERUP, 8, 0.5f, 0.0f), engine, metrics);
  EXPECT_TRUE(frame().pointerUp());
  // Each frame() runs a new frame, so this looks one frame later than the pointerUp check above.
  EXPECT_FALSE(frame().pointerHeld()) << "the last finger lets go";
  // Lost focus forgets the resting fingers too.
  mapper.Handle(Finger(SDL_FINGERDOWN, 1, 0.25f, 0.5f), engine, metrics);
  mapper.Handle(Finger(SDL_FINGERDOWN, 2, 0.75f, 0.5f), engine, metrics);
  mapper.ReleaseAll(engine);
  // Had finger 2 been remembered, this lift would hand the pointer to it.
  EXPECT_FALSE(mapper.Handle(Finger(SDL_FINGERUP, 1, 0.25f, 0.5f), engine, metrics));
  EXPECT_FALSE(mapper.Handle(Finger(SDL_FINGERMOTION, 2, 0.5f, 0.5f), engine, metrics));
  frame();
  EXPECT_FALSE(frame().pointerHeld());
}

TEST(KeyMapping, EscapeAndTheBackKeyPressBothBackKeys) {
  for (SDL_Keycode code : {SDLK_ESCAPE, SDLK_AC_BACK}) {
    Engine engine;
    InputMapper mapper;
    mapper.Handle(KeyEvent(SDL_KEYDOWN, code), engine, {});
    engine.RunFrame(kFrame);
    EXPECT_TRUE(engine.input().GetKeyDown(Key::Back));
    EXPECT_TRUE(engine.input().GetKeyDown(Key::Escape));
    // The key is still down from the first event, so the repeat must leave it held without a
    // second GetKeyDown.
    mapper.Handle(KeyEvent(SDL_KEYDOWN, code, /*repeat=*/true), engine, {});
    engine.RunFrame(kFrame);
    EXPECT_FALSE(engine.input().GetKeyDown(Key::Back)) << "a repeat is no new press";
    EXPECT_TRUE(engine.input().GetKey(Key::Back));
    mapper.Handle(KeyEvent(SDL_KEYUP, code), engine, {});
    engine.RunFrame(kFrame);
    EXPECT_TRUE(engine.input().GetKeyUp(Key::Escape));
  }
  const std::pair<SDL_Keycode, Key> arrows[] = {{SDLK_UP, Key::Up},
                                                {SDLK_DOWN, Key::Down},
                                                {SDLK_LEFT, Key::Left},
                                                {SDLK_RIGHT, Key::Right},
                                                {SDLK_SPACE, Key::Space}};
  for (const auto& [code, key] : arrows) {
    // A new engine and mapper for each key, so that no key held in one round shows in the next.
    Engine engine;
    InputMapper mapper;
    mapper.Handle(KeyEvent(SDL_KEYDOWN, code), engine, {});
    engine.RunFrame(kFrame);
    EXPECT_TRUE(engine.input().GetKeyDown(key));
    EXPECT_FALSE(engine.input().GetKey(Key::Back));
  }
}

TEST(ScreenKeyboardTyping, TypesDeletesConfirmsAndCancels) {
  Engine engine;
  InputMapper mapper;
  auto keyboard = engine.input().OpenKeyboard("宝宝");
  mapper.Handle(TextEvent("贝"), engine, {});
  mapper.Handle(TextEvent("ab"), engine, {});
  mapper.Handle(KeyEvent(SDL_KEYDOWN, SDLK_BACKSPACE), engine, {});
  // Typing and deleting change the text at once, with no frame run in between.
  EXPECT_EQ(keyboard->text, "宝宝贝a");
  mapper.Handle(KeyEvent(SDL_KEYDOWN, SDLK_BACKSPACE), engine, {});
  // This one removes 贝, three bytes in UTF-8; cutting a single byte would leave a broken
  // character.
  mapper.Handle(KeyEvent(SDL_KEYDOWN, SDLK_BACKSPACE), engine, {});
  EXPECT_EQ(keyboard->text, "宝宝") << "one character per Backspace, however many bytes";
  // Escape belongs to the text box while it is open: it cancels and is no back key.
  auto second = engine.input().OpenKeyboard("x");
  mapper.Handle(KeyEvent(SDL_KEYDOWN, SDLK_ESCAPE), engine, {});
  // The release is sent as well, so the whole key stroke passes before Back is checked.
  mapper.Handle(KeyEvent(SDL_KEYUP, SDLK_ESCAPE), engine, {});
  engine.RunFrame(kFrame);
  EXPECT_TRUE(second->canceled);
  EXPECT_FALSE(second->active);
  EXPECT_FALSE(engine.input().GetKeyDown(Key::Back));
  // Enter confirms; later typing goes nowhere.
  auto third = engine.input().OpenKeyboard("");
  mapper.Handle(TextEvent("Bo"), engine, {});
  mapper.Handle(KeyEvent(SDL_KEYDOWN, SDLK_RETURN), engine, {});
  mapper.Handle(TextEvent("zzz"), engine, {});
  EXPECT_TRUE(third->done);
  EXPECT_FALSE(third->active);
  EXPECT_EQ(third->text, "Bo");
}

TEST(ScreenKeyboardTyping, KeepsTheCharacterLimit) {
  Engine engine;
  InputMapper mapper;
  KeyboardOptions options;
  options.characterLimit = 3;
  auto keyboard = engine.input().OpenKeyboard("宝", options);
  // One character is there already, so only two of these four fit. The limit counts characters:
  // three bytes would be used up by the first 宝 alone.
  mapper.Handle(TextEvent("宝贝呀呀"), engine, {});
  EXPECT_EQ(keyboard->text, "宝宝贝");
}

}  // namespace
}  // namespace platform::desktop
