#include "care/main.h"

#include <algorithm>
#include <cstdint>

#include "care/main_prefs.h"
#include "care/store.h"
#include "care/texts.h"
#include "platform/engine.h"
#include "platform/screen.h"

namespace care {

Main::Main(const Main& other)
    : platform::ComponentOf<Main>(other),
      level(other.level),
      money(other.money),
      babyName(other.babyName),
      milk(other.milk),
      diaper(other.diaper),
      loading(other.loading),
      levelText(other.levelText),
      moneyText(other.moneyText),
      milkText(other.milkText),
      diaperText(other.diaperText),
      nameText(other.nameText),
      disconnectForms(other.disconnectForms) {}

void Main::OnSceneStart() {
  engine().screen().SetOrientation(platform::ScreenOrientation::LandscapeLeft);
  InitScene();
  StartCheck();
  UpdateNameInfo();
  UpdateMoneyInfo();
  UpdateLevelInfo();
  UpdateDiaperCount();
  UpdateMilkCount();
}

void Main::InitScene() {
  invite = platform::Ref<platform::Component>(object().GetByTypeName("Invite"));
  RestoreOrientation();
  if (platform::SceneObject* overlay = loading.get()) overlay->SetActive(false);
}

void Main::StartCheck() {
  auto& prefs = engine().prefs();
  if (prefs.GetInt(MainPrefs::PREFS_FIRST_STRAT) == 0) {
    // Not flushed: the first save of the room writes them with everything else.
    prefs.SetInt(MainPrefs::PREFS_MONEY, 0);
    prefs.SetInt(MainPrefs::PREFS_MILK, MainPrefs::DEFAULT_MILK_VALUE);
    prefs.SetInt(MainPrefs::PREFS_DIAPER, MainPrefs::DEFAULT_DIAPER_VALUE);
    prefs.SetInt(MainPrefs::PREFS_LEVEL, MainPrefs::BABY_LEVEL_MIN);
    prefs.SetString(MainPrefs::PREFS_NAME, MainPrefs::DEFAULT_NAME);
    prefs.SetInt(MainPrefs::PREFS_FIRST_STRAT, 1);
  }
  money = AddToFigure(prefs.GetInt(MainPrefs::PREFS_MONEY), 0);
  milk = AddToFigure(prefs.GetInt(MainPrefs::PREFS_MILK), 0);
  diaper = AddToFigure(prefs.GetInt(MainPrefs::PREFS_DIAPER), 0);
  babyName = prefs.GetString(MainPrefs::PREFS_NAME);
  level = std::clamp(prefs.GetInt(MainPrefs::PREFS_LEVEL), MainPrefs::BABY_LEVEL_MIN, MainPrefs::BABY_LEVEL_MAX);
}

int Main::AddToFigure(int figure, int delta) {
  const std::int64_t sum = std::int64_t{figure} + delta;
  return static_cast<int>(std::clamp<std::int64_t>(sum, 0, kFigureMax));
}

void Main::UpdateNameInfo() { SetShownText(nameText, babyName); }
void Main::UpdateMoneyInfo() { SetShownText(moneyText, std::to_string(money)); }
void Main::UpdateLevelInfo() { SetShownText(levelText, std::to_string(level)); }
void Main::UpdateMilkCount() { SetShownText(milkText, std::to_string(milk)); }
void Main::UpdateDiaperCount() { SetShownText(diaperText, std::to_string(diaper)); }

void Main::SetNewName() {
  platform::KeyboardOptions options;
  options.autocorrection = false;
  options.multiline = false;
  options.secure = false;
  mKeyboard = engine().input().OpenKeyboard(babyName, options);
  isSettingName = true;
}

void Main::ApplyNewName(const std::string& newName) {
  babyName = newName;
  engine().prefs().SetString(MainPrefs::PREFS_NAME, babyName);
  FlushStore(engine());
  UpdateNameInfo();
}

void Main::OnFrame() {
  if (!mKeyboard || !isSettingName) return;
  if (std::string cut = TruncateCharacters(mKeyboard->text, maxNameLength); cut.size() < mKeyboard->text.size())
    mKeyboard->text = std::move(cut);
  if (mKeyboard->done) {
    ApplyNewName(mKeyboard->text.empty() ? std::string(MainPrefs::DEFAULT_NAME) : mKeyboard->text);
    isSettingName = false;
  }
}

bool Main::OnMessage(std::string_view method, const std::string& arg) {
  if (method == "SetNewName") {
    SetNewName();
    return true;
  }
  if (method == "ApplyNewName") {
    ApplyNewName(arg);
    return true;
  }
  return false;
}

void Main::SaveMilkDiaper() {
  auto& prefs = engine().prefs();
  prefs.SetInt(MainPrefs::PREFS_MILK, milk);
  prefs.SetInt(MainPrefs::PREFS_DIAPER, diaper);
  FlushStore(engine());
}

void Main::SetDisconnectFormActivity(bool activity) {
  for (const auto& panel : disconnectForms)
    if (platform::SceneObject* p = panel.get()) p->SetActive(activity);
}

void Main::RestoreOrientation() {
  auto& screen = engine().screen();
  if (screen.orientation() != platform::ScreenOrientation::LandscapeLeft)
    screen.SetOrientation(platform::ScreenOrientation::LandscapeLeft);
}

void Main::Describe(platform::Fields& out) const {
  out.Add("level", level);
  out.Add("money", money);
  out.Add("babyName", babyName);
  out.Add("milk", milk);
  out.Add("diaper", diaper);
  out.Add("loading", loading);
  out.Add("levelText", levelText);
  out.Add("moneyText", moneyText);
  out.Add("milkText", milkText);
  out.Add("diaperText", diaperText);
  out.Add("nameText", nameText);
  out.Add("maxNameLength", maxNameLength);
  out.Add("isSettingName", isSettingName);
  out.AddJson("mKeyboard", mKeyboard ? platform::Json(mKeyboard->text) : platform::Json(nullptr));
  out.Add("invite", invite);
  out.Add("disconnectForms", disconnectForms);
}

void Main::RemapReferences(const platform::CopyMap& map) {
  loading = map.Remap(loading);
  for (auto* list : {&levelText, &moneyText, &milkText, &diaperText, &nameText, &disconnectForms})
    for (auto& ref : *list) ref = map.Remap(ref);
  invite = map.Remap(invite);
}

std::string TruncateCharacters(std::string_view text, int maxChars) {
  if (maxChars <= 0) return {};
  int chars = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // A UTF-8 continuation byte (10xxxxxx) belongs to the character before it.
    if ((static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) continue;
    if (chars == maxChars) return std::string(text.substr(0, i));
    ++chars;
  }
  return std::string(text);
}

}  // namespace care
