/*
 * Loads the household figures from the preference store into members, shows them in the scene's
 * texts and runs the renaming of the baby. Scene start fills the members before any text is
 * written; from then on the members are what the room shows, and the store changes only through an
 * explicit save. A rename is polled: SetNewName() leaves a keyboard handle and a flag that
 * OnFrame() watches until the player confirms. Keyboard and message names both end in
 * ApplyNewName(), which filters the bytes through NameByRule() before anything is kept.
 */
#include "care/main.h"

#include <algorithm>
#include <cstdint>

#include "care/care_prefs.h"
#include "care/store.h"
#include "care/texts.h"
#include "care/visit_link.h"
#include "platform/core/engine.h"
#include "platform/core/screen.h"

namespace care {

// The rename flag, keyboard handle and session reference are left at their defaults, so a copy
// starts with no rename running and takes its own session in InitScene().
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
  // The texts print the members, which hold only zeros and an empty name until StartCheck() has
  // loaded them.
  UpdateNameInfo();
  UpdateMoneyInfo();
  UpdateLevelInfo();
  UpdateDiaperCount();
  UpdateMilkCount();
}

void Main::InitScene() {
  invite = object().Get<VisitSession>();
  RestoreOrientation();
  if (platform::SceneObject* overlay = loading.get()) overlay->SetActive(false);
}

void Main::StartCheck() {
  auto& prefs = engine().prefs();
  if (prefs.GetInt(CarePrefs::PREFS_FIRST_STRAT) == 0) {
    // Not flushed: the first save of the room writes them with everything else.
    prefs.SetInt(CarePrefs::PREFS_MONEY, 0);
    prefs.SetInt(CarePrefs::PREFS_MILK, CarePrefs::DEFAULT_MILK_VALUE);
    prefs.SetInt(CarePrefs::PREFS_DIAPER, CarePrefs::DEFAULT_DIAPER_VALUE);
    prefs.SetInt(CarePrefs::PREFS_LEVEL, CarePrefs::BABY_LEVEL_MIN);
    prefs.SetString(CarePrefs::PREFS_NAME, CarePrefs::DEFAULT_NAME);
    prefs.SetInt(CarePrefs::PREFS_FIRST_STRAT, 1);
  }
  // Adding 0 uses AddToFigure() purely as a clamp: a stored -5 loads as 0.
  money = AddToFigure(prefs.GetInt(CarePrefs::PREFS_MONEY), 0);
  milk = AddToFigure(prefs.GetInt(CarePrefs::PREFS_MILK), 0);
  diaper = AddToFigure(prefs.GetInt(CarePrefs::PREFS_DIAPER), 0);
  babyName = prefs.GetString(CarePrefs::PREFS_NAME);
  level = std::clamp(prefs.GetInt(CarePrefs::PREFS_LEVEL), CarePrefs::BABY_LEVEL_MIN, CarePrefs::BABY_LEVEL_MAX);
}

int Main::AddToFigure(int figure, int delta) {
  // The sum is taken in 64 bits because two ints can exceed int: 999,999,999 + 2,000,000,000 is
  // 2,999,999,999, which then saturates to kFigureMax. Going below zero also saturates silently (3
  // - 5 gives 0), so the result does not tell a caller that the stock was too small.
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
  // Calling this again replaces the handle, and OnFrame() follows only the newest keyboard.
  mKeyboard = engine().input().OpenKeyboard(babyName, options);
  isSettingName = true;
}

void Main::ApplyNewName(const std::string& newName) {
  babyName = NameByRule(newName);
  engine().prefs().SetString(CarePrefs::PREFS_NAME, babyName);
  FlushStore(engine());
  UpdateNameInfo();
}

void Main::OnFrame() {
  if (!mKeyboard || !isSettingName) return;
  // A cut can only shorten the text, so comparing byte sizes is enough to detect one, and the
  // keyboard's text is written back only when it changed.
  if (std::string cut = TruncateCharacters(mKeyboard->text, maxNameLength); cut.size() < mKeyboard->text.size())
    mKeyboard->text = std::move(cut);
  // Tested after the cut, so a text confirmed in this very frame is already within the limit.
  if (mKeyboard->done) {
    ApplyNewName(mKeyboard->text.empty() ? std::string(CarePrefs::DEFAULT_NAME) : mKeyboard->text);
    // The handle is kept after confirming; clearing the flag is what stops later frames from
    // storing the same name again.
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

// Money and level are not written here; code that changes those has to store them itself.
void Main::SaveMilkDiaper() {
  auto& prefs = engine().prefs();
  prefs.SetInt(CarePrefs::PREFS_MILK, milk);
  prefs.SetInt(CarePrefs::PREFS_DIAPER, diaper);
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

void Main::VisitFields(platform::FieldVisitor& v) {
  v.Field("level", level);
  v.Field("money", money);
  v.Field("babyName", babyName);
  v.Field("milk", milk);
  v.Field("diaper", diaper);
  v.Field("loading", loading);
  v.Field("levelText", levelText);
  v.Field("moneyText", moneyText);
  v.Field("milkText", milkText);
  v.Field("diaperText", diaperText);
  v.Field("nameText", nameText);
  v.Field("maxNameLength", maxNameLength);
  v.Field("isSettingName", isSettingName);
  v.ReadOnly("mKeyboard", [&] { return mKeyboard ? platform::Json(mKeyboard->text) : platform::Json(nullptr); });
  v.Field("invite", invite);
  v.Field("disconnectForms", disconnectForms);
}

std::string TruncateCharacters(std::string_view text, int maxChars) {
  if (maxChars <= 0) return {};
  int chars = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // A UTF-8 continuation byte (10xxxxxx) belongs to the character before it.
    if ((static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) continue;
    // The cut falls on the first byte of the character after the last one kept, so no multi-byte
    // character is split. With bytes 61 C3 B1 62 and a limit of 2, B1 is skipped and the cut comes
    // at index 3, keeping 61 C3 B1.
    if (chars == maxChars) return std::string(text.substr(0, i));
    ++chars;
  }
  return std::string(text);
}

namespace {

// The length of the well-formed UTF-8 sequence at the start of `text`, or 0
// when its first byte does not start one. `codepoint` receives its value.
std::size_t WellFormedSequence(std::string_view text, char32_t& codepoint) {
  // Needs a non-empty text, since byte 0 is read unchecked; the loop in NameByRule() guarantees
  // that.
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(0);
  if (lead < 0x80) {
    codepoint = lead;
    return 1;
  }
  // Each lead byte's length and the range its second byte must fall in
  // (narrower than 80..BF where overlong forms, surrogates or values past
  // U+10FFFF would begin).
  std::size_t length = 0;
  unsigned char low = 0x80, high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF)
    length = 2;
  else if (lead >= 0xE0 && lead <= 0xEF)
    length = 3;
  else if (lead >= 0xF0 && lead <= 0xF4)
    length = 4;
  else
    return 0;
  // For example, E0 80 80 is refused as overlong and ED A0 80 as the surrogate U+D800.
  if (lead == 0xE0) low = 0xA0;
  if (lead == 0xED) high = 0x9F;
  if (lead == 0xF0) low = 0x90;
  if (lead == 0xF4) high = 0x8F;
  // Must precede the reads below, which index up to length - 1.
  if (text.size() < length) return 0;
  if (byte(1) < low || byte(1) > high) return 0;
  for (std::size_t i = 2; i < length; ++i)
    if ((byte(i) & 0xC0) != 0x80) return 0;
  // The shift leaves just the lead byte's payload bits: masks 1F, 0F and 07 for lengths 2, 3 and
  // 4. C3 A9 gives 3, then (3 << 6) | 29 hex, which is E9 hex.
  codepoint = lead & (0x7F >> length);
  for (std::size_t i = 1; i < length; ++i) codepoint = (codepoint << 6) | (byte(i) & 0x3F);
  return length;
}

bool IsControl(char32_t codepoint) { return codepoint < 0x20 || (codepoint >= 0x7F && codepoint <= 0x9F); }

}  // namespace

std::string NameByRule(std::string_view text) {
  std::string clean;
  int chars = 0;
  // The limit counts kept characters only, so dropped bytes and control characters use up none of
  // it: a tab followed by "ABCDEFG" still yields "ABCDEF".
  for (std::size_t pos = 0; pos < text.size() && chars < Main::maxNameLength;) {
    char32_t codepoint = 0;
    const std::size_t length = WellFormedSequence(text.substr(pos), codepoint);
    if (length == 0) {
      // Advancing by a single byte lets a valid character right after a broken sequence survive:
      // in E2 82 41 the first two bytes are dropped one by one and "A" is kept.
      ++pos;  // a byte that starts no character: dropped
      continue;
    }
    if (!IsControl(codepoint)) {
      clean.append(text.substr(pos, length));
      ++chars;
    }
    pos += length;
  }
  return clean.empty() ? std::string(CarePrefs::DEFAULT_NAME) : clean;
}

}  // namespace care
