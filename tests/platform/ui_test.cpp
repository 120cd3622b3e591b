// Interface parts: placement on the screen, hit tests and button clicks.
#include "platform/ui/ui.h"
#include "frame_steps.h"

#include <cmath>
#include <map>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/scene/scene_json.h"

namespace platform {
namespace {

using test_steps::kFrame60;

// A dialog in the middle of a 1280 x 720 canvas:
//   Dialog       600 x 400 background image (takes presses, no button)
//     Button_Yes 160 x 60, centre (540, 260), with image and button
//     Button_No  160 x 60, centre (740, 260)
//     Text_Dialog label above the buttons (takes no presses)
// Public so that the case tables' lambdas can reach the scene.
class UiTest : public ::testing::Test {
 public:
  // The builder runs again on each LoadSceneNow(0) and points the members at the new objects, so
  // tests reload to get a clean scene. The click counts are not part of the scene and survive a
  // reload.
  void SetUp() override {
    engine.SetSceneList({{0, "Room", [this](Engine& e) {
                            canvas = &e.CreateObject("Canvas");
                            canvas->Add<UiCanvas>();
                            dialog = &Part(e, "Dialog", canvas, {0, 0}, {600, 400});
                            dialog->Add<Image>();
                            yes = &MakeButton(e, "Button_Yes", dialog, {-100, -100});
                            no = &MakeButton(e, "Button_No", dialog, {100, -100});
                            Part(e, "Text_Dialog", dialog, {0, 50}, {500, 100}).Add<Label>().text = "想让宝宝喝牛奶吗?";
                          }}});
    ASSERT_TRUE(engine.LoadSceneNow(0));
  }

  // Makes a sized part of the interface. The position is an offset from the parent's centre while
  // anchor and pivot keep their defaults, with y going up: (-100, -100) in the centred dialog is
  // (640 - 100, 360 - 100) = (540, 260) on the screen.
  SceneObject& Part(Engine& e, std::string name, SceneObject* parent, glm::vec2 position, glm::vec2 size) {
    SceneObject& o = e.CreateObject(std::move(name), parent);
    o.Add<UiRect>().size = size;
    o.transform().SetLocalPosition({position, 0.0f});
    return o;
  }
  // A button that counts its clicks under its own name.
  SceneObject& MakeButton(Engine& e, std::string name, SceneObject* parent, glm::vec2 position,
                          glm::vec2 size = {160, 60}) {
    SceneObject& o = Part(e, name, parent, position, size);
    o.Add<Image>();
    // The handler keeps its own copy of the name, since it runs long after this call has returned.
    o.Add<Button>().AddClickHandler([this, name] { ++clicks[name]; });
    return o;
  }
  void Press(glm::vec2 at) {
    // Feeding only queues the input for the engine; the frame after it lets the interface react,
    // so tests can look at the result straight away.
    engine.input().FeedPointerDown(at);
    engine.RunFrame(kFrame60);
  }
  void Release(glm::vec2 at) {
    // FeedPointerUp takes no position, so the pointer has to be moved first. Without the move the
    // release would count where the press was.
    engine.input().FeedPointerMove(at);
    engine.input().FeedPointerUp();
    engine.RunFrame(kFrame60);
  }
  void Tap(glm::vec2 at) {
    Press(at);
    Release(at);
  }

  Engine engine;
  SceneObject* canvas = nullptr;
  SceneObject* dialog = nullptr;
  SceneObject* yes = nullptr;
  SceneObject* no = nullptr;
  std::map<std::string, int> clicks;
};

const glm::vec2 kYes{540, 260};
const glm::vec2 kNo{740, 260};

TEST_F(UiTest, ButtonUnderAPressedAndReleasedPixelIsClickedOnce) {
  Press(kYes);
  EXPECT_TRUE(yes->Get<Button>()->isPressed());
  EXPECT_TRUE(clicks.empty()) << "a click needs the release";
  Release(kYes);
  // Idle frames after the release must not repeat the click.
  for (int i = 0; i < 5; ++i) engine.RunFrame(kFrame60);
  EXPECT_EQ(clicks, (std::map<std::string, int>{{"Button_Yes", 1}}));
  EXPECT_FALSE(yes->Get<Button>()->isPressed());

  Tap({640, 410});  // the label, over the dialog's background
  Tap({10, 10});    // nothing there
  EXPECT_EQ(clicks, (std::map<std::string, int>{{"Button_Yes", 1}}));
}

TEST_F(UiTest, HiddenOrInertButtonsAreNeverClicked) {
  struct Case {
    const char* what;
    // Takes the fixture and reads its pointers when called, so it acts on the objects of the
    // latest load and not on those of an earlier one.
    std::function<void(UiTest&)> hide;
  };
  const Case cases[] = {
      {"object hidden", [](UiTest& t) { t.yes->SetActive(false); }},
      {"panel hidden", [](UiTest& t) { t.dialog->SetActive(false); }},
      {"button disabled", [](UiTest& t) { t.yes->Get<Button>()->SetEnabled(false); }},
      {"not interactable", [](UiTest& t) { t.yes->Get<Button>()->interactable = false; }},
      {"canvas disabled", [](UiTest& t) { t.canvas->Get<UiCanvas>()->SetEnabled(false); }},
      {"removed", [](UiTest& t) { t.engine.Remove(*t.yes); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The reload undoes what the case before has hidden or removed. The counts need no reset,
    // because each case must leave them empty.
    ASSERT_TRUE(engine.LoadSceneNow(0));
    c.hide(*this);
    Tap(kYes);
    EXPECT_TRUE(clicks.empty());

    ASSERT_TRUE(engine.LoadSceneNow(0));
    Press(kYes);
    // The press was valid, so the button's state has to matter again after the press, not only
    // when it begins.
    c.hide(*this);  // between press and release
    Release(kYes);
    EXPECT_TRUE(clicks.empty());
  }

  // Hidden and shown again while held: the press is lost all the same.
  ASSERT_TRUE(engine.LoadSceneNow(0));
  Press(kYes);
  // By the time of the release the button looks just as it did at the press, so a check at the
  // release alone would miss this. Hiding has to drop the press itself.
  yes->SetActive(false);
  yes->SetActive(true);
  Release(kYes);
  EXPECT_TRUE(clicks.empty());
}

TEST_F(UiTest, TopmostOfTwoOverlappingButtonsWins) {
  struct Case {
    const char* what;
    std::function<void(UiTest&, Engine&)> add;
    const char* winner;
  };
  const Case cases[] = {
      {"later sibling over earlier", [](UiTest& t, Engine& e) { t.MakeButton(e, "Over", t.dialog, {-100, -100}); },
       "Over"},
      {"child over parent", [](UiTest& t, Engine& e) { t.MakeButton(e, "Inner", t.yes, {0, 0}, {40, 40}); }, "Inner"},
      {"higher canvas over a canvas made before it",
       [](UiTest& t, Engine& e) {
         SceneObject& top = e.CreateObject("Top");
         top.Add<UiCanvas>().sortOrder = 1;
         // On a canvas of its own the same offset is taken from the screen's centre, which is also
         // the dialog's centre, so this button covers Button_Yes exactly.
         t.MakeButton(e, "OnTop", &top, {-100, -100});
       },
       "OnTop"},
      {"lower canvas under one made before it",
       [](UiTest& t, Engine& e) {
         SceneObject& bottom = e.CreateObject("Bottom");
         // This canvas is made last, so creation order alone would put it on top; the sort order
         // of -1 has to outrank that.
         bottom.Add<UiCanvas>().sortOrder = -1;
         t.MakeButton(e, "Below", &bottom, {-100, -100});
       },
       "Button_Yes"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(engine.LoadSceneNow(0));
    // Each case ends with one click counted, which would spoil the next comparison.
    clicks.clear();
    c.add(*this, engine);
    Tap(kYes);
    EXPECT_EQ(clicks, (std::map<std::string, int>{{c.winner, 1}}));
  }
}

TEST_F(UiTest, PressAndReleaseMustLandOnTheSameButton) {
  // Tries both halves of the rule: a press on one button released on another, then a press on
  // nothing released on a button.
  Press(kYes);
  Release(kNo);
  Press({10, 10});
  Release(kYes);
  EXPECT_TRUE(clicks.empty());

  // A press on a button's own icon belongs to the button.
  Part(engine, "Icon", yes, {0, 0}, {20, 20}).Add<Image>();
  // The tap hits the icon, a 20 x 20 image in the middle of the button. It has no Button of its
  // own, so the press goes up to its parent's.
  Tap(kYes);
  EXPECT_EQ(clicks, (std::map<std::string, int>{{"Button_Yes", 1}}));
}

TEST_F(UiTest, ImagesBlockPressesUnlessTheyAreNoRaycastTarget) {
  // Made after the dialog on the same canvas, so it lies in front and takes the tap, although it
  // has no button.
  Image& cover = Part(engine, "Cover", canvas, {0, 0}, {1280, 720}).Add<Image>();
  Tap(kYes);
  EXPECT_TRUE(clicks.empty()) << "a full-screen image over the dialog";
  cover.raycastTarget = false;
  Tap(kYes);
  EXPECT_EQ(clicks["Button_Yes"], 1);
}

TEST_F(UiTest, HandlerThatHidesOrRemovesItsOwnPanelDoesNotBreakTheClick) {
  Button& button = *yes->Get<Button>();
  // Runs second, after the counter from MakeButton. Removing the dialog also removes the button
  // whose click is in progress.
  button.AddClickHandler([this] {
    dialog->SetActive(false);
    engine.Remove(*dialog);
  });
  // Still expected to run, and it uses the button after its removal. The button and its handler
  // list therefore have to stay alive until the click is over.
  button.AddClickHandler([this, &button] {
    ++clicks["second"];
    // Enough to make the handler list grow while the click walks it.
    for (int i = 0; i < 16; ++i) button.AddClickHandler([this] { ++clicks["added during the click"]; });
  });
  Tap(kYes);
  // The handlers added during the click are absent: a click calls only those that were there when
  // it began.
  EXPECT_EQ(clicks, (std::map<std::string, int>{{"Button_Yes", 1}, {"second", 1}}));
  EXPECT_EQ(engine.FindAny("Dialog"), nullptr);
  Tap(kYes);
  EXPECT_EQ(clicks.size(), 2u) << "the removed button takes no more clicks";
}

TEST_F(UiTest, TemplateCopiesOfAButtonStartWithoutHandlers) {
  SceneObject& copy = engine.Copy(*yes, {}, {}, dialog);
  EXPECT_EQ(copy.Get<Button>()->clickHandlerCount(), 0u);
  // A handler carried over from the original would count under "Button_Yes", so an empty map shows
  // that none was.
  copy.Get<Button>()->Click();
  EXPECT_TRUE(clicks.empty());
}

// One screen setup with the rectangles expected for it, each as left, bottom, width and height in
// pixels.
struct RectCase {
  int width, height;
  float match;
  Rect panel, item;
};

TEST_F(UiTest, ScreenRectFollowsAnchorsPivotsAndCanvasScale) {
  // A panel hung from the top-right corner and an item in its bottom-left corner.
  SceneObject& panel = Part(engine, "Corner", canvas, {-10, -20}, {400, 300});
  // The anchor is a point of the parent and the pivot a point of the part, both as shares of the
  // size; the local position is the offset from one to the other. At 1280 x 720 the panel's
  // top-right corner is at (1280 - 10, 720 - 20) = (1270, 700), so its bottom-left corner is at
  // (870, 400).
  panel.Get<UiRect>()->anchor = {1, 1};
  panel.Get<UiRect>()->pivot = {1, 1};
  SceneObject& item = Part(engine, "Item", &panel, {5, 5}, {100, 50});
  item.Get<UiRect>()->anchor = {0, 0};
  item.Get<UiRect>()->pivot = {0, 0};
  // The pivot is the bottom-left corner, so doubling the width to 200 grows the item to the right
  // and leaves its corner in place.
  item.transform().SetLocalScale({2, 1, 1});

  // The second case doubles offsets and sizes alike, as the canvas scale is 2. The third matches
  // the height, 720 / 720 = 1, so only the right edge moves: 1600 - 10 - 400 = 1190.
  for (const RectCase c : {RectCase{1280, 720, 0.0f, {870, 400, 400, 300}, {875, 405, 200, 50}},
                           RectCase{2560, 1440, 0.0f, {1740, 800, 800, 600}, {1750, 810, 400, 100}},
                           RectCase{1600, 720, 1.0f, {1190, 400, 400, 300}, {1195, 405, 200, 50}}}) {
    SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
    engine.screen().SetSize(c.width, c.height);
    canvas->Get<UiCanvas>()->matchWidthOrHeight = c.match;
    EXPECT_EQ(ScreenRect(panel), c.panel);
    EXPECT_EQ(ScreenRect(item), c.item);
  }
}

TEST_F(UiTest, AStretchedPartFillsItsParentWhateverItsOwnPlacement) {
  engine.screen().SetSize(1600, 720);
  // Position, size and, below, scale are all set to values that would show if a stretched part
  // still used them.
  SceneObject& backdrop = Part(engine, "Backdrop", canvas, {300, 300}, {10, 10});
  backdrop.Get<UiRect>()->stretch = true;
  backdrop.transform().SetLocalScale({0.5f, 0.5f, 1.0f});
  EXPECT_EQ(ScreenRect(backdrop), (Rect{0, 0, 1600, 720}));
  SceneObject& panel = Part(engine, "Panel", canvas, {0, 0}, {400, 300});
  SceneObject& fill = Part(engine, "Fill", &panel, {50, 50}, {1, 1});
  fill.Get<UiRect>()->stretch = true;
  EXPECT_EQ(ScreenRect(fill), ScreenRect(panel));
}

TEST_F(UiTest, CanvasScaleBlendsWidthAndHeightRatios) {
  struct Case {
    int width, height;
    float match, scale;
  };
  UiCanvas& c = *canvas->Get<UiCanvas>();
  // Match 0 takes the width ratio 2560 / 1280 = 2 and match 1 the height ratio 720 / 720 = 1. In
  // between the blend is geometric: ratios 2 and 0.5 at match 0.5 give 1, where a plain average
  // would give 1.25. For 640 x 360 both ratios are 0.5, so the result is 0.5 even with a match of
  // 3.
  for (const Case k : {Case{2560, 720, 0.0f, 2.0f}, Case{2560, 720, 1.0f, 1.0f}, Case{2560, 720, 0.5f, std::sqrt(2.0f)},
                       Case{2560, 360, 0.5f, 1.0f}, Case{640, 360, 3.0f, 0.5f}}) {
    c.matchWidthOrHeight = k.match;
    EXPECT_FLOAT_EQ(c.ScaleFactor(k.width, k.height), k.scale) << k.width << "x" << k.height << " match " << k.match;
  }
  // Dividing by these would give an infinite or negative scale.
  c.referenceResolution = {0, -5};
  c.matchWidthOrHeight = 0.0f;
  EXPECT_FLOAT_EQ(c.ScaleFactor(2560, 1440), 2.0f) << "an unusable reference takes 1280 x 720";
}

TEST_F(UiTest, ScreenCentreAndPointerOverUiForScripts) {
  UiSystem& ui = engine.Use<UiSystem>();
  EXPECT_EQ(ui.ScreenCenterOf(*yes), std::optional<glm::vec2>(kYes));
  Press(kYes);
  EXPECT_TRUE(ui.IsPointerOverUi());
  // The release also moves the pointer to an empty spot, where only the canvas lies, and that does
  // not count as interface under the pointer.
  Release({10, 10});
  EXPECT_FALSE(ui.IsPointerOverUi());
  EXPECT_EQ(ui.HitTest({640, 410}).get(), dialog) << "the label takes no presses; its background does";

  // The offset is taken from the dialog's centre, so the button's centre goes to x = 640 + 2000,
  // past the screen's width of 1280.
  no->transform().SetLocalPosition({2000, 0, 0});
  EXPECT_EQ(ui.ScreenCenterOf(*no), std::nullopt) << "off screen";
  yes->SetActive(false);
  EXPECT_EQ(ui.ScreenCenterOf(*yes), std::nullopt) << "hidden";
  yes->SetActive(true);
  // A width of 0 leaves no pixel to hit, even though the button is active and on the screen.
  yes->Get<UiRect>()->size = {0, 60};
  EXPECT_EQ(ui.ScreenCenterOf(*yes), std::nullopt) << "nothing to tap";
}

TEST_F(UiTest, DrawListRunsBackToFront) {
  std::vector<std::string> names;
  for (SceneObject* o : engine.Use<UiSystem>().DrawList()) names.push_back(o->name());
  // Parents come before their children and siblings in the order they were made. Later entries lie
  // over earlier ones, which is why a later sibling wins a tap.
  EXPECT_THAT(names, ::testing::ElementsAre("Canvas", "Dialog", "Button_Yes", "Button_No", "Text_Dialog"));
}

TEST_F(UiTest, OutOfRangeValuesSettleWithinTheirLimits) {
  // Sits outside the canvas, as only its stored values are checked.
  ScrollBar& bar = engine.CreateObject("Scroll").Add<ScrollBar>();
  Image& image = *dialog->Get<Image>();
  struct Case {
    float in, value, size, fill;
  };
  // One input goes to all three setters. NaN needs its own rule, since std::clamp would hand it
  // back unchanged: the value falls to 0, while size and fill amount become 1.
  for (const Case c : {Case{2.0f, 1.0f, 1.0f, 1.0f}, Case{-1.0f, 0.0f, 0.0f, 0.0f}, Case{0.25f, 0.25f, 0.25f, 0.25f},
                       Case{std::nanf(""), 0.0f, 1.0f, 1.0f}}) {
    bar.SetValue(c.in);
    bar.SetSize(c.in);
    image.SetFillAmount(c.in);
    EXPECT_EQ(bar.value(), c.value) << c.in;
    EXPECT_EQ(bar.size(), c.size) << c.in;
    EXPECT_EQ(image.fillAmount(), c.fill) << c.in;
  }
}

TEST_F(UiTest, InspectionShowsLabelTextAndScreenRect) {
  std::string error;
  // The path names object, component and field. The error text is printed if the comparison fails.
  EXPECT_EQ(ResolveFieldPath(engine, "Text_Dialog.Label.text", error), Json("想让宝宝喝牛奶吗?")) << error;
  // Left, bottom, width and height: the centre (540, 260) less half of 160 x 60 gives (460, 230).
  EXPECT_EQ(ResolveFieldPath(engine, "Button_Yes.UiRect.screenRect", error), Json::parse("[460, 230, 160, 60]"))
      << error;
}

}  // namespace
}  // namespace platform
