#include "care/expiriance.h"

#include <cmath>

#include "care/bar_display.h"
#include "care/main.h"
#include "care/main_prefs.h"
#include "care/store.h"
#include "care/texts.h"
#include "platform/engine.h"
#include "room/forms.h"

namespace care {

void Expiriance::OnCreate() { InitProgress(); }

void Expiriance::InitProgress() {
  InitProgressText();
  if (platform::SceneObject* mainObject = engine().Find(MainPrefs::GAMEOBJECT_MAIN)) {
    main = mainObject->Get<Main>();
    if (!form) form = mainObject->Get<room::Forms>();
  }
  LoadProgress();
}

void Expiriance::InitProgressText() {
  BarTexts texts = FindBarTexts(engine(), object().name());
  progressText = texts.text;
  progressTextContour = std::move(texts.contours);
}

void Expiriance::LoadProgress() {
  progress = engine().prefs().GetFloat(object().name());
  // A damaged value would never level up, a negative one never show.
  if (std::isnan(progress) || progress < minProgress) progress = minProgress;
}

void Expiriance::OnFrame() {
  CheckForMaxProgress();
  const int shown = ShownPercent(progress);
  ShowBarPicture(object(), progressBar, shown);
  UpdateProgressInfo(shown);
}

void Expiriance::CheckForMaxProgress() {
  if (!(progress > maxProgress)) return;
  Main* stats = main.get();
  if (!stats) return;
  if (stats->level < MainPrefs::BABY_LEVEL_MAX) {
    progress = minProgress;
    stats->level += 1;
  } else {
    progress = maxProgress;
    stats->level = MainPrefs::BABY_LEVEL_MAX;
  }
  stats->UpdateLevelInfo();
  if (room::Forms* forms = form.get()) (void)forms->ShowForm(MainPrefs::FORM_LEVELUP);
  CalculateReward();
}

void Expiriance::UpdateProgressInfo(int intProgress) { ShowBarPercent(progressText, progressTextContour, intProgress); }

void Expiriance::CalculateReward() {
  const int reward = kLevelUpReward;
  if (Main* stats = main.get()) {
    stats->money = Main::AddToFigure(stats->money, reward);
    stats->UpdateMoneyInfo();
  }
  SetShownText(rewardText, std::to_string(reward));
}

void Expiriance::SaveProgress() {
  auto& prefs = engine().prefs();
  if (Main* stats = main.get()) {
    prefs.SetInt(MainPrefs::PREFS_MONEY, stats->money);
    prefs.SetInt(MainPrefs::PREFS_LEVEL, stats->level);
  }
  prefs.SetFloat(object().name(), progress);
  FlushStore(engine());
}

void Expiriance::OnAppPause(bool paused) {
  if (paused) SaveProgress();
}

void Expiriance::OnAppQuit() { SaveProgress(); }

void Expiriance::Describe(platform::Fields& out) const {
  out.Add("progress", progress);
  out.Add("maxProgress", maxProgress);
  out.Add("minProgress", minProgress);
  out.Add("progressBar", progressBar);
  out.Add("progressText", progressText);
  out.Add("progressTextContour", progressTextContour);
  out.Add("main", main);
  out.Add("form", form);
  out.Add("rewardText", rewardText);
}

void Expiriance::RemapReferences(const platform::CopyMap& map) {
  progressText = map.Remap(progressText);
  for (auto& ref : progressTextContour) ref = map.Remap(ref);
  main = map.Remap(main);
  form = map.Remap(form);
  for (auto& ref : rewardText) ref = map.Remap(ref);
}

}  // namespace care
