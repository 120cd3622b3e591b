// The forms ease in as drawn, while the switcher shows and hides them at once.
#include "room/forms/form_ease.h"

#include <optional>

#include <gtest/gtest.h>

#include "platform/ui/ui.h"
#include "platform/ui/ui_fade.h"
#include "room/forms/forms.h"
#include "room/main_prefs.h"
#include "room_fixture.h"

namespace room {
namespace {

using testing::kDt;

// Works on the loaded room, so the forms, their fades and the shared dim are the real ones. Tests
// start with all forms closed and one frame run in that state.
class FormEaseTest : public testing::RoomFixture {
 protected:
  void SetUp() override {
    LoadRoom(kDt);
    forms = engine->Find(MainPrefs::GAMEOBJECT_MAIN)->Get<Forms>();
    // FindAny, because the object holding the forms may be inactive.
    ease = engine->FindAny(MainPrefs::GAMEOBJECT_FORM)->Get<FormEase>();
    ASSERT_NE(forms, nullptr);
    ASSERT_NE(ease, nullptr);
    // Loading the room on a new day opens the daily form, which would otherwise already be easing
    // when a test begins.
    forms->HideForms();
    engine->RunFrame(kDt);
  }
  // Takes a MainPrefs::FORM_ index; that form must carry a UiFade, as the pointer is not checked.
  platform::UiFade& FadeOf(int form) { return *forms->forms[form]->Get<platform::UiFade>(); }
  Forms* forms = nullptr;
  FormEase* ease = nullptr;
};

TEST_F(FormEaseTest, AFormIsThereAtOnceAndItsPictureGrowsAndFadesInOverTheEase) {
  ASSERT_TRUE(forms->ShowForm(MainPrefs::FORM_SHOP));
  EXPECT_TRUE(forms->forms[MainPrefs::FORM_SHOP]->activeInHierarchy()) << "the switcher's state changes at once";
  engine->RunFrame(kDt);
  platform::UiFade& shop = FadeOf(MainPrefs::FORM_SHOP);
  EXPECT_LT(shop.alpha, 0.5f);
  EXPECT_LT(shop.scale, 1.0f);
  EXPECT_GE(shop.scale, ease->fromScale);
  float alpha = shop.alpha, scale = shop.scale;
  // The extra 0.05 s carries the loop past the end of the ease. The comparisons allow equal values
  // because alpha and scale then stay at 1.
  for (float t = 0.0f; t < ease->seconds + 0.05f; t += kDt) {
    engine->RunFrame(kDt);
    EXPECT_GE(shop.alpha, alpha);
    EXPECT_GE(shop.scale, scale);
    alpha = shop.alpha;
    scale = shop.scale;
  }
  EXPECT_FLOAT_EQ(shop.alpha, 1.0f);
  EXPECT_FLOAT_EQ(shop.scale, 1.0f);
  EXPECT_FLOAT_EQ(ease->dim->alpha, 1.0f);
}

TEST_F(FormEaseTest, AnotherFormEasesInItselfAndAHiddenOneShowsAgainFromTheStart) {
  ASSERT_TRUE(forms->ShowForm(MainPrefs::FORM_SHOP));
  for (int i = 0; i < 30; ++i) engine->RunFrame(kDt);
  ASSERT_TRUE(forms->ShowForm(MainPrefs::FORM_ABOUT));
  engine->RunFrame(kDt);
  EXPECT_LT(FadeOf(MainPrefs::FORM_ABOUT).alpha, 0.5f);
  // Each form has its own fade, so starting one must not reset the other's.
  EXPECT_FLOAT_EQ(FadeOf(MainPrefs::FORM_SHOP).alpha, 1.0f);
  for (int i = 0; i < 30; ++i) engine->RunFrame(kDt);
  forms->HideForms();
  // One frame passes with the form closed, so the next ShowForm is a real reopening.
  engine->RunFrame(kDt);
  ASSERT_TRUE(forms->ShowForm(MainPrefs::FORM_ABOUT));
  engine->RunFrame(kDt);
  EXPECT_LT(FadeOf(MainPrefs::FORM_ABOUT).alpha, 0.5f) << "shown again: eased in again";
  EXPECT_LT(ease->dim->alpha, 0.5f);
}

// Closing a form hides it at once for presses and for what the runner reads;
// only its picture lingers, drawn by the renderer for the ease's time.
TEST_F(FormEaseTest, AClosedFormIsGoneAtOnceForPressesAndReadsAndAsksToBeDrawnFadingOut) {
  ASSERT_TRUE(forms->ShowForm(MainPrefs::FORM_ABOUT));
  for (int i = 0; i < 30; ++i) engine->RunFrame(kDt);
  platform::SceneObject& about = *forms->forms[MainPrefs::FORM_ABOUT];
  const platform::UiSystem& ui = engine->Use<platform::UiSystem>();
  // Taken while the form is open, since a closed form has no screen centre.
  const std::optional<glm::vec2> centre = ui.ScreenCenterOf(about);
  ASSERT_TRUE(centre);
  const platform::Ref<platform::SceneObject> hitOpen = ui.HitTest(*centre);
  // Without this hit, the check after closing would prove nothing, as it would also pass if the
  // spot never took presses.
  ASSERT_TRUE(hitOpen);
  // No frame runs between this call and the checks, so they see the state right after closing.
  forms->HideForms();
  EXPECT_FALSE(about.activeInHierarchy()) << "closed in the same frame";
  EXPECT_FALSE(ui.ScreenCenterOf(about)) << "a script can no longer tap it";
  bool onForm = false;
  // The hit may be a child of the form, so the walk goes up through the parents. If nothing is
  // hit, the loop does not run and onForm stays false.
  for (const platform::SceneObject* at = ui.HitTest(*centre).get(); at; at = at->parent()) onForm |= at == &about;
  EXPECT_FALSE(onForm) << "a press there reaches what is under the form";
  EXPECT_FLOAT_EQ(FadeOf(MainPrefs::FORM_ABOUT).outSeconds, ease->seconds);
  EXPECT_FLOAT_EQ(ease->dim->outSeconds, ease->seconds);
}

// A paused game (time scale 0, as during a rewarded video) still eases.
TEST_F(FormEaseTest, EasesInRealTime) {
  // At scale 0 scaled time stands still, so an ease counting it would never reach an alpha of 1.
  engine->time().SetTimeScale(0.0f);
  ASSERT_TRUE(forms->ShowForm(MainPrefs::FORM_DAILY));
  for (int i = 0; i < 30; ++i) engine->RunFrame(kDt);
  EXPECT_FLOAT_EQ(FadeOf(MainPrefs::FORM_DAILY).alpha, 1.0f);
}

}  // namespace
}  // namespace room
