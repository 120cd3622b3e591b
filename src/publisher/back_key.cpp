/*
 * Maps one back-key press to one action: CloseTopmostPanel closes the first open panel in its
 * order and reports true, and BackKey quits the app only when it reports false.
 */
#include "publisher/back_key.h"

#include "platform/core/input.h"
#include "platform/core/log.h"
#include "platform/core/scene_object.h"
#include "publisher/ad_empty.h"
#include "publisher/extra_info_module.h"

namespace publisher {

namespace {

// A panel that was never found counts as closed.
bool Shown(const platform::SceneObject* panel) { return panel && panel->activeInHierarchy(); }

}  // namespace

bool CloseTopmostPanel(platform::Engine& engine) {
  if (AdEmpty* facade = AdEmpty::Instance(engine)) {
    if (Shown(facade->RewardDialog())) {
      facade->Btn_No();
      return true;
    }
    if (Shown(facade->LoopDialog())) {
      facade->Btn_NoLoop();
      return true;
    }
  }
  if (ExtraInfoModule* privacy = ExtraInfoModule::Instance(engine)) {
    // Tested before the menu: closing the text panel reopens the menu, so the next press closes
    // that one.
    if (Shown(privacy->showInfoPanel())) {
      privacy->CloseShowInfoPanel();
      return true;
    }
    if (Shown(privacy->extraInfoPanel())) {
      privacy->CloseExtraInfoPanel();
      return true;
    }
  }
  return false;
}

void BackKey::OnFrame() {
  if (!engine().input().GetKeyDown(platform::Key::Back)) return;
  if (CloseTopmostPanel(engine())) return;
  engine().log().Debug("退出");
  engine().Quit();
}

}  // namespace publisher
