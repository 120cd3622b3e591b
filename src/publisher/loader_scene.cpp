/*
 * Builds the loader scene in code: the ad facade with its dialogs and loading panels, the privacy
 * module with its two panels, and the start screen. Small helpers create canvases, rectangles,
 * pictures, labels and buttons, and the Build functions assemble them into object trees. Object
 * names matter, because ExtraInfoModule finds its panels and menu buttons by name, while its close
 * buttons, label and scroll bar are handed over as references. The start button leads to
 * load::MainScene, the privacy button to the engine's live ExtraInfoModule.
 */
#include "publisher/loader_scene.h"

#include <string>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "art/palette.h"
#include "platform/media/camera.h"
#include "platform/ui/language.h"
#include "platform/ui/ui.h"
#include "publisher/ad_empty.h"
#include "publisher/back_key.h"
#include "publisher/extra_info_module.h"
#include "publisher/load.h"
#include "publisher/publisher_texts.h"
#include "publisher/show_ads.h"

namespace publisher {

using platform::Engine;
using platform::Ref;
using platform::SceneObject;
using platform::TextAlign;

namespace {

// Canvas layers: the privacy panel above the scenes' own interfaces, the
// dialogs above that, and the loading panels over everything.
constexpr int kPrivacyLayer = 90;
constexpr int kDialogLayer = 100;
// The loader's own canvas uses 0, so the stack from back to front is 0, 90, 100, 200.
constexpr int kLoadingLayer = 200;

// A backdrop over the whole screen, whatever its shape: a modal one blocks
// every press behind it. Its children are placed from the screen's centre.
SceneObject& Backdrop(SceneObject& o) {
  // The object must already carry a UiRect. Stretching is also why the callers pass an empty size.
  o.Get<platform::UiRect>()->stretch = true;
  return o;
}

using art::palette::kCard;
using art::palette::kDim;
using art::palette::kInk;
using art::palette::kWhite;
const glm::vec4 kYes{0.42f, 0.75f, 0.45f, 1.0f};
const glm::vec4 kNo{0.80f, 0.80f, 0.82f, 1.0f};
const glm::vec4 kMenu{0.55f, 0.72f, 0.93f, 1.0f};
const glm::vec4 kLoadingBack{0.99f, 0.87f, 0.72f, 1.0f};

// ---- Interface helpers ----

SceneObject& Canvas(Engine& engine, std::string name, SceneObject* parent, int sortOrder) {
  SceneObject& o = engine.CreateObject(std::move(name), parent);
  auto& canvas = o.Add<platform::UiCanvas>();
  // Positions and sizes in this file are in these units: at this screen shape the centre is 640
  // from the sides and 360 from the top and bottom.
  canvas.referenceResolution = {1280.0f, 720.0f};
  canvas.matchWidthOrHeight = 0.5f;
  canvas.sortOrder = sortOrder;
  return o;
}

// A rectangle placed by its `anchor` point (also its pivot) at `position`
// from that point of the parent.
SceneObject& Rect(Engine& engine, std::string name, SceneObject* parent, glm::vec2 position, glm::vec2 size,
                  glm::vec2 anchor = glm::vec2(0.5f)) {
  SceneObject& o = engine.CreateObject(std::move(name), parent);
  platform::PlaceUiRect(o, anchor, position, size);
  return o;
}

// Centred in its parent. blocksPresses stays on for the modal backdrops and is turned off for the
// loader's background.
SceneObject& Picture(Engine& engine, std::string name, SceneObject* parent, glm::vec2 position, glm::vec2 size,
                     glm::vec4 color, bool blocksPresses = true) {
  SceneObject& o = platform::CreateUiImage(engine, std::move(name), parent, glm::vec2(0.5f), position, size, color);
  o.Get<platform::Image>()->raycastTarget = blocksPresses;
  return o;
}

// Returns the Label so that a caller can make it bold or keep it, as BuildTextPanel does for
// txtContent.
platform::Label& Text(Engine& engine, std::string name, SceneObject* parent, glm::vec2 position, glm::vec2 size,
                      std::string text, int fontSize, TextAlign alignment = TextAlign::MiddleCenter) {
  return platform::CreateUiLabel(engine, std::move(name), parent, glm::vec2(0.5f), position, size, std::move(text),
                                 fontSize, kInk, alignment);
}

// A coloured button with its caption in the child "Text".
platform::Button& UiButton(Engine& engine, std::string name, SceneObject* parent, glm::vec2 position,
                           glm::vec2 size, glm::vec4 color, std::string caption, int fontSize = 30,
                           glm::vec2 anchor = glm::vec2(0.5f)) {
  SceneObject& o = Rect(engine, std::move(name), parent, position, size, anchor);
  o.Add<platform::Image>().color = color;
  auto& button = o.Add<platform::Button>();
  // The label has the button's full size and sits at its centre, so the caption stays centred
  // whatever anchor places the button.
  Text(engine, "Text", &o, {0.0f, 0.0f}, size, std::move(caption), fontSize);
  return button;
}

// A hidden modal dialog: a dimmed backdrop over everything, a card in the
// middle and, as direct children, the text and the two buttons.
SceneObject& Dialog(Engine& engine, std::string name, SceneObject* parent, std::string textName, std::string text) {
  SceneObject& dialog = Backdrop(Picture(engine, std::move(name), parent, {0.0f, 0.0f}, {}, kDim));
  // The card reaches 360 to each side and 200 up and down. The text spans 160 to -40 in height and
  // the buttons -69 to -161, which leaves 29 between them and 39 below. Sideways each button runs
  // from 30 to 270 off the centre, so the two are 60 apart.
  Picture(engine, "Box", &dialog, {0.0f, 0.0f}, {720.0f, 400.0f}, kCard);
  Text(engine, std::move(textName), &dialog, {0.0f, 60.0f}, {640.0f, 200.0f}, std::move(text), 34);
  // 92 px tall: over a fingertip's 44 CSS px on a landscape phone (360 CSS px for 720).
  UiButton(engine, "Button_Yes", &dialog, {-150.0f, -115.0f}, {240.0f, 92.0f}, kYes, platform::Say(engine, "好的"));
  UiButton(engine, "Button_No", &dialog, {150.0f, -115.0f}, {240.0f, 92.0f}, kNo, platform::Say(engine, "不了"));
  dialog.SetActive(false);
  return dialog;
}

// A hidden full-screen loading panel with its own top canvas.
SceneObject& LoadingPanel(Engine& engine, std::string name, SceneObject* parent) {
  SceneObject& panel = Canvas(engine, std::move(name), parent, kLoadingLayer);
  panel.Add<platform::Image>().color = kLoadingBack;
  Text(engine, "Text", &panel, {0.0f, 0.0f}, {600.0f, 100.0f}, platform::Say(engine, "Loading..."), 48);
  panel.SetActive(false);
  return panel;
}

}  // namespace

// ---------------------------------------------------------------- facade

SceneObject& BuildAdFacade(Engine& engine) {
  AddPublisherTexts(engine);
  SceneObject& root = engine.CreateObject(std::string(AdEmpty::kObjectName));
  SceneObject& canvas = Canvas(engine, "CustomCanvas", &root, kDialogLayer);
  SceneObject& panel = engine.CreateObject("Panel", &canvas);
  Dialog(engine, "RewardDialog", &panel, "Text_Dialog", "");
  Dialog(engine, "LoopDialog", &panel, "Text_Loop", platform::Say(engine, "看一段短视频，支持我们继续更新？"));

  auto& facade = root.Add<AdEmpty>();
  // The facade receives four panels by reference; load::MainScene passes Loading1 to cover the
  // change to the room. Loading5 is built the same way but assigned to no field here.
  facade.Loading2 = &LoadingPanel(engine, "Loading2", &root);
  facade.Loading3 = &LoadingPanel(engine, "Loading3", &root);
  facade.Loading4 = &LoadingPanel(engine, "Loading4", &root);
  facade.Loading1 = &LoadingPanel(engine, "Loading1", &root);
  LoadingPanel(engine, "Loading5", &root);  // the room's launch of the jumper (build index 5)
  root.Add<ShowAds>();
  return root;
}

// ---------------------------------------------------------------- privacy module

namespace {

void BuildMenuPanel(Engine& engine, SceneObject& root, ExtraInfoModule& module) {
  // OnCreate finds this panel by its name, and ConnectHandlers finds the three item buttons by
  // theirs among the panel's children. Renaming one, or moving the buttons into Box, would leave
  // them without a click handler.
  SceneObject& menu =
      Backdrop(Picture(engine, std::string(ExtraInfoModule::kMenuPanel), &root, {0.0f, 0.0f}, {}, kDim));
  Picture(engine, "Box", &menu, {0.0f, 0.0f}, {760.0f, 540.0f}, kCard);
  Text(engine, "Title", &menu, {0.0f, 215.0f}, {700.0f, 60.0f}, platform::Say(engine, "隐私信息"), 34).bold = true;
  // The items are 100 apart and 84 high, so 16 stays free between them: the first spans 152 to 68,
  // the second 52 to -32. The third ends at -132, and the close button begins at -164.
  const glm::vec2 item{600.0f, 84.0f};
  UiButton(engine, std::string(ExtraInfoModule::kPermissionListButton), &menu, {0.0f, 110.0f}, item, kMenu,
           platform::Say(engine, "权限清单"), 28);
  UiButton(engine, std::string(ExtraInfoModule::kPersonalInfoButton), &menu, {0.0f, 10.0f}, item, kMenu,
           platform::Say(engine, "个人信息收集"), 26);
  UiButton(engine, std::string(ExtraInfoModule::kInfoListButton), &menu, {0.0f, -90.0f}, item, kMenu,
           platform::Say(engine, "第三方共享个人信息清单"), 26);
  module.btnCloseExtraInfoPanel = &UiButton(engine, "btnCloseExtraInfoPanel", &menu, {0.0f, -200.0f}, {260.0f, 72.0f},
                                            kNo, platform::Say(engine, "关闭"));
  menu.SetActive(false);
}

void BuildTextPanel(Engine& engine, SceneObject& root, ExtraInfoModule& module) {
  SceneObject& panel =
      Backdrop(Picture(engine, std::string(ExtraInfoModule::kTextPanel), &root, {0.0f, 0.0f}, {}, kDim));
  Picture(engine, "Box", &panel, {0.0f, 0.0f}, {1040.0f, 640.0f}, kCard);
  // Spans -490 to 450 across. The scroll bar, 28 wide at 480, begins at 466, so 16 separates them,
  // and it ends at 494, inside the card's edge at 520. Both share height and centre line, so the
  // bar runs the view's full length.
  SceneObject& view = Picture(engine, "TextView", &panel, {-20.0f, 30.0f}, {940.0f, 500.0f}, kWhite);
  // The text hangs from the view's top (with a margin) and scrolls inside it.
  SceneObject& frame = Picture(engine, "TextFrame", &view, {0.0f, 0.0f}, {900.0f, 470.0f}, glm::vec4(0.0f));
  module.txtContent = &Text(engine, "txtContent", &frame, {0.0f, 0.0f}, {900.0f, 470.0f}, "", 22, TextAlign::UpperLeft);
  SceneObject& bar = Picture(engine, "sbContentScrollbar", &panel, {480.0f, 30.0f}, {28.0f, 500.0f}, kNo);
  auto& scroll = bar.Add<platform::ScrollBar>();
  // In this direction value 1 is the top, the same position that CloseShowInfoPanel restores.
  scroll.direction = platform::ScrollDirection::BottomToTop;
  scroll.SetValue(1.0f);
  module.sbContentScrollbar = &scroll;
  // The ScrollView sits on the frame and scrolls the label's object within it. It uses the same
  // bar that the module holds, so the module's reset of the bar also applies to this text.
  auto& scrolling = frame.Add<platform::ScrollView>();
  scrolling.content = &module.txtContent->object();
  scrolling.scrollBar = &scroll;
  module.btnCloseShowInfoPanel = &UiButton(engine, "btnCloseShowInfoPanel", &panel, {0.0f, -270.0f}, {260.0f, 72.0f},
                                           kNo, platform::Say(engine, "返回"));
  panel.SetActive(false);
}

}  // namespace

SceneObject& BuildExtraInfoModule(Engine& engine) {
  // Building the loader scene gets here after BuildAdFacade has made the same call, so
  // AddPublisherTexts has to accept being repeated.
  AddPublisherTexts(engine);
  // The module's own object is also the canvas and has no parent, so keeping it across scene loads
  // keeps both panels with it.
  SceneObject& root = Canvas(engine, "ExtraInfoModule", nullptr, kPrivacyLayer);
  auto& module = root.Add<ExtraInfoModule>();
  BuildMenuPanel(engine, root, module);
  BuildTextPanel(engine, root, module);
  return root;
}

// ---------------------------------------------------------------- loader scene

void BuildLoaderScene(Engine& engine) {
  BuildAdFacade(engine);
  BuildExtraInfoModule(engine);

  SceneObject& cameraObject = engine.CreateObject("Main Camera");
  cameraObject.SetTag("MainCamera");
  cameraObject.Add<platform::Camera>().backgroundColor = kLoadingBack;

  SceneObject& entry = engine.CreateObject(std::string(kLoadObject));
  // A Ref, so that the click handler below can tell when the component is gone.
  const Ref<load> loader(&entry.Add<load>());
  entry.Add<BackKey>();  // the back key closes an open privacy panel or dialog, else quits

  SceneObject& canvas = Canvas(engine, "LoaderCanvas", nullptr, 0);
  Backdrop(Picture(engine, "Background", &canvas, {0.0f, 0.0f}, {}, kLoadingBack, false));
  Text(engine, "Title", &canvas, {0.0f, 150.0f}, {900.0f, 160.0f}, platform::Say(engine, "宝宝照顾"), 64).bold = true;
  UiButton(engine, std::string(kStartButton), &canvas, {0.0f, -70.0f}, {360.0f, 110.0f}, kYes,
           platform::Say(engine, "开始"), 44)
      .AddClickHandler([loader] {
        if (loader) loader->MainScene();
      });
  // The handler looks the module up at each click instead of capturing the one built above, which
  // removes itself if an earlier module is still live.
  Engine* owner = &engine;
  // The anchor {1, 0} is the lower right corner and also the button's pivot, so the button's own
  // corner lies 30 left of and 30 above the screen's.
  UiButton(engine, std::string(kPrivacyButton), &canvas, {-30.0f, 30.0f}, {260.0f, 88.0f}, kMenu,
           platform::Say(engine, "隐私"), 28, {1.0f, 0.0f})
      .AddClickHandler([owner] { ExtraInfoModule::ShowExtraInfoPanel(*owner); });
}

}  // namespace publisher
