// Main: the household figures of the room (level, coins, name, milk and
// diaper stock), on the controller object "Main".
//
// When the scene starts it turns the screen to landscape-left, hides the
// loading overlay, writes the first-start defaults once per installation
// (money 0, milk 2, diapers 2, level 1, name "Baby"; not flushed: the next
// save flushes them), loads the figures and shows each in its text objects.
//
// Stored figures are outside data and are clamped as they load (in memory
// only; the next save stores the clamped figure):
//   level                 1..99: a stored level above 99 loads as 99, one
//                         below 1 (or none, though the first start is done) as 1
//   coins, milk, diapers  0..kFigureMax: a negative count loads as 0, a larger one
//                         as kFigureMax
//
// The figures are public: the experience bar changes level and money, the
// shop money and stock, the care commands take from the stock. Whoever
// changes a figure keeps it within its range (AddToFigure for the counts)
// and calls its Update...() afterwards to refresh the texts.
//
// Renaming: SetNewName() opens the on-screen keyboard; every frame its text
// is cut to maxNameLength characters (UTF-8 code points); once the player
// confirms, an empty text becomes "Baby" and the name is stored at once.
// A dismissed keyboard keeps the old name. Every name that comes in (the
// keyboard, the host's or a script's "ApplyNewName") passes the same rule,
// NameByRule: at most six characters of well-formed UTF-8, "Baby" when empty.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/input.h"
#include "platform/core/ref.h"
#include "platform/core/scene_object.h"

namespace care {

class VisitSession;

class Main : public platform::ComponentOf<Main> {
 public:
  static constexpr std::string_view kTypeName = "Main";
  using TextList = std::vector<platform::Ref<platform::SceneObject>>;

  Main() = default;
  // Copies the settings and figures; the keyboard handle stays with the original.
  Main(const Main& other);

  // Largest count of coins, bottles or diapers: nine digits, so that a
  // count plus any one gain stays far from int overflow.
  static constexpr int kFigureMax = 999'999'999;
  // `figure` + `delta`, saturated to 0..kFigureMax (never overflows).
  static int AddToFigure(int figure, int delta);

  // ---- Figures (loaded when the scene starts) ----
  int level = 0;         // 1..99 after loading
  int money = 0;         // coins, 0..kFigureMax after loading
  std::string babyName;  // the baby's name
  int milk = 0;          // bottles in stock, 0..kFigureMax after loading
  int diaper = 0;        // diapers in stock, 0..kFigureMax after loading

  // ---- Scene data ----
  platform::Ref<platform::SceneObject> loading;  // room's loading overlay, hidden at start; may be empty
  // Every object that shows a figure (each a Label or Text3D); empty entries are skipped.
  TextList levelText, moneyText, milkText, diaperText, nameText;
  // Panels shown while a network visit can be ended; empty entries are skipped.
  std::vector<platform::Ref<platform::SceneObject>> disconnectForms;

  // ---- Renaming ----
  static constexpr int maxNameLength = 6;  // longest name, in characters
  bool isSettingName = false;              // from SetNewName() until the keyboard confirms
  std::shared_ptr<platform::ScreenKeyboard> mKeyboard;  // the open keyboard, or null

  // The visit's network session on this object, taken by InitScene(); empty
  // while the scene has none.
  platform::Ref<VisitSession> invite;

  // ---- Operations ----
  // Takes the session component of this object, restores the orientation,
  // hides `loading`.
  void InitScene();
  // Writes the first-start defaults if "PREFS_FIRST_STRAT" is 0, then loads
  // money, milk, diaper, name and level, each clamped to its range (above).
  void StartCheck();
  // Each writes the current figure into every text of its list (decimal digits; the name as is).
  void UpdateNameInfo();
  void UpdateMoneyInfo();
  void UpdateLevelInfo();
  void UpdateMilkCount();
  void UpdateDiaperCount();
  // Opens the on-screen keyboard preset with the current name (single line,
  // no autocorrection, not secure) and sets isSettingName.
  void SetNewName();
  // Sets NameByRule(newName) as the name, stores ("Name_Pref") and flushes
  // it, and refreshes its texts. `newName` may be any bytes (outside data).
  void ApplyNewName(const std::string& newName);
  // Stores milk ("Milk_Pref") and diaper ("Diaper_Pref") and flushes.
  void SaveMilkDiaper();
  // Shows (true) or hides (false) every panel of disconnectForms.
  void SetDisconnectFormActivity(bool activity);
  // Turns the screen to landscape-left unless it already is.
  void RestoreOrientation();

  // ---- Lifecycle ----
  void OnSceneStart() override;  // orientation, InitScene, StartCheck, every Update...
  void OnFrame() override;       // the rename step
  // Engine messages by method name: "SetNewName" (no argument) and
  // "ApplyNewName" (the name), as a host or script would send them.
  bool OnMessage(std::string_view method, const std::string& arg) override;
  void VisitFields(platform::FieldVisitor& v) override;
};

// The first `maxChars` characters (UTF-8 code points) of `text`.
std::string TruncateCharacters(std::string_view text, int maxChars);

// The name rule: `text` less every byte that does not belong to well-formed
// UTF-8 (stray continuation bytes, cut-short or overlong sequences,
// surrogates, code points above U+10FFFF) and less control characters
// (U+0000..U+001F, U+007F..U+009F: a name is one line), then cut to
// Main::maxNameLength characters; "Baby" when nothing is left.
std::string NameByRule(std::string_view text);

}  // namespace care
