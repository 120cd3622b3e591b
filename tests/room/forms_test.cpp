// The form switcher: one form at a time under the root, hiding the root,
// and the room / preview camera pair.
#include "room/forms/forms.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "room/main_prefs.h"
#include "room_fixture.h"

namespace room {
namespace {

using platform::SceneObject;

// Builds a small scene with one plain panel for each form index, so the switcher is tested apart
// from the room's real forms.
class FormsTest : public testing::RoomFixture {
 protected:
  void SetUp() override {
    Load([this](platform::Engine& e) {
      SceneObject& root = e.CreateObject("Forms");
      SceneObject& main = e.CreateObject("Main");
      forms = &main.Add<Forms>();
      // Drops the slots the component starts with, so that index i in the list is exactly Form_i.
      forms->forms.clear();
      for (int i = 0; i < MainPrefs::FORM_COUNT; ++i)
        forms->forms.emplace_back(&e.CreateObject("Form_" + std::to_string(i), &root));
      // The order matters: the entries are read back through the PREVIEW_CAMERA_ indices, room
      // camera first.
      forms->cameras = {&e.CreateObject("Room_Camera"), &e.CreateObject("Preview_Camera")};
    });
  }
  // FindAny, because the root is inactive for much of these tests.
  SceneObject& Root() { return *engine->FindAny("Forms"); }
  SceneObject& Panel(int i) { return *forms->Panel(i); }
  // Indices of the panels whose own flag is on.
  std::vector<int> ActivePanels() {
    // Reads the panels' own flags, so the answer does not depend on whether the root is shown.
    // Every slot must hold a panel.
    std::vector<int> on;
    for (int i = 0; i < MainPrefs::FORM_COUNT; ++i)
      if (Panel(i).activeSelf()) on.push_back(i);
    return on;
  }
  bool RoomCamera() { return forms->cameras[MainPrefs::PREVIEW_CAMERA_MAIN]->activeSelf(); }
  bool PreviewCamera() { return forms->cameras[MainPrefs::PREVIEW_CAMERA_PREVIEW]->activeSelf(); }

  Forms* forms = nullptr;
};

// The fixture never sets `form`, so scene start itself must have found the root above the panels.
TEST_F(FormsTest, SceneStartHidesTheRootAndShowsTheRoomCamera) {
  EXPECT_EQ(forms->form.get(), &Root());
  EXPECT_FALSE(Root().activeSelf());
  EXPECT_TRUE(RoomCamera());
  EXPECT_FALSE(PreviewCamera());
}

// HideForms switches off the root alone and ShowForm sorts out the panels, so a hidden switcher
// still remembers its last form.
TEST_F(FormsTest, ShowFormLeavesExactlyThatPanelUnderAVisibleRoot) {
  struct Case {
    const char* name;
    std::vector<int> shown;  // ShowForm calls in order; -1 is HideForms()
    bool rootVisible;
    std::vector<int> activePanels;
  };
  const Case cases[] = {
      {"one form", {MainPrefs::FORM_ABOUT}, true, {MainPrefs::FORM_ABOUT}},
      {"a second form replaces the first", {MainPrefs::FORM_ABOUT, MainPrefs::FORM_SHOP}, true, {MainPrefs::FORM_SHOP}},
      {"hiding keeps the panel's own flag", {MainPrefs::FORM_SHOP, -1}, false, {MainPrefs::FORM_SHOP}},
      {"showing after hiding", {MainPrefs::FORM_SHOP, -1, MainPrefs::FORM_DAILY}, true, {MainPrefs::FORM_DAILY}},
      {"the last index", {MainPrefs::FORM_EXIT_GAME}, true, {MainPrefs::FORM_EXIT_GAME}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    forms->HideForms();
    // Even panels on, odd ones off: ShowForm has to switch off the others as well as switch on its
    // own.
    for (int i = 0; i < MainPrefs::FORM_COUNT; ++i) Panel(i).SetActive(i % 2 == 0);  // a mixed start
    for (int step : c.shown) {
      if (step < 0)
        forms->HideForms();
      else
        EXPECT_TRUE(forms->ShowForm(step));
    }
    EXPECT_EQ(Root().activeSelf(), c.rootVisible);
    EXPECT_EQ(ActivePanels(), c.activePanels);
  }
}

TEST_F(FormsTest, AnIndexWithoutAPanelChangesNothing) {
  ASSERT_TRUE(forms->ShowForm(MainPrefs::FORM_GAMES));
  forms->HideForms();
  // One below the first index, one past the last, and one far outside. The root is hidden
  // beforehand, so a refused call that still showed it would be noticed.
  for (int bad : {-1, MainPrefs::FORM_COUNT, 1000}) {
    EXPECT_FALSE(forms->ShowForm(bad)) << bad;
    EXPECT_FALSE(Root().activeSelf()) << bad;
    EXPECT_EQ(ActivePanels(), std::vector<int>{MainPrefs::FORM_GAMES}) << bad;
  }
}

// A slot can be empty in two ways, by its object being removed from the scene or by the reference
// being cleared. Neither may stop the switch.
TEST_F(FormsTest, RemovedOrEmptyPanelsAreSkipped) {
  engine->Remove(Panel(MainPrefs::FORM_CHAT));
  forms->forms[MainPrefs::FORM_ABOUT].reset();
  // A step of zero ends the frame without letting any game time pass.
  Frames(1, 0.0f);  // removal takes effect at the end of the frame
  EXPECT_TRUE(forms->ShowForm(MainPrefs::FORM_SHOP));
  EXPECT_TRUE(Panel(MainPrefs::FORM_SHOP).activeSelf());
  // An empty slot still counts as a valid index: the call succeeds, shows the root and hides the
  // shop, which leaves no panel in view.
  EXPECT_TRUE(forms->ShowForm(MainPrefs::FORM_CHAT)) << "the slot exists; its panel is gone";
  EXPECT_TRUE(Root().activeSelf());
  EXPECT_FALSE(Panel(MainPrefs::FORM_SHOP).activeSelf());
}

// The argument sets the state and does not toggle it: two calls with true leave the preview on,
// where a toggle would be back at the room.
TEST_F(FormsTest, ShowPreviewSwitchesTheCameraPair) {
  struct Case {
    std::vector<bool> calls;
    bool room, preview;
  };
  const Case cases[] = {
      {{true}, false, true},
      {{true, false}, true, false},
      {{false, false}, true, false},
      {{true, true}, false, true},
  };
  for (const Case& c : cases) {
    for (bool activity : c.calls) forms->ShowPreview(activity);
    EXPECT_EQ(RoomCamera(), c.room) << c.calls.size();
    EXPECT_EQ(PreviewCamera(), c.preview) << c.calls.size();
  }
}

TEST_F(FormsTest, MissingCamerasAndRootAreSkipped) {
  forms->cameras.clear();
  forms->form.reset();
  forms->ShowPreview(true);
  // Without a root to show, the panels are still switched and the call still succeeds.
  EXPECT_TRUE(forms->ShowForm(MainPrefs::FORM_RATING));
  EXPECT_EQ(ActivePanels(), std::vector<int>{MainPrefs::FORM_RATING});
  forms->HideForms();
  EXPECT_FALSE(Root().activeSelf()) << "the root was hidden at scene start and nothing showed it";
}

}  // namespace
}  // namespace room
