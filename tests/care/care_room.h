// A room with the care core's own groups (controller, bars, household
// labels) and a bare form root with nine panels, on an in-memory store and a
// manual clock, for the care tests.
#pragma once

#include <memory>
#include <string>

#include "care/expiriance.h"
#include "care/main.h"
#include "care/progress.h"
#include "care/texts.h"
#include "care/time_span_algorithm.h"
#include "platform/core/engine.h"
#include "platform/ui/ui.h"
#include "room/forms/forms.h"
#include "room/main_prefs.h"
#include "room/scene/main_scene.h"

namespace care::testing {

using room::MainPrefs;

// The text must be one DateTime::Parse accepts, in the form of the constructor's default: the
// result is used without a check.
inline platform::DateTime At(const char* text) { return *platform::DateTime::Parse(text); }

// Construct it, set up prefs or clock as the test needs, then call Start; Frame moves it on. The
// accessors that look up objects need Start first, since the constructor only registers Build and
// creates no room.
class CareRoom {
 public:
  explicit CareRoom(const char* now = "2024-03-01 12:00:30") {
    auto store = std::make_unique<platform::MemoryPreferenceStore>();
    // The raw pointers are taken before the move into the engine's setup. Moving a unique_ptr
    // leaves the object where it is, so they still point at the live store and clock.
    store_ = store.get();
    auto clock = std::make_unique<platform::ManualClock>(At(now));
    clock_ = clock.get();
    platform::EngineSetup setup;
    setup.prefs = std::move(store);
    setup.clock = std::move(clock);
    engine_ = std::make_unique<platform::Engine>(std::move(setup));
    engine_->SetSceneList({{MainPrefs::SCENE_MAIN, "Main", &CareRoom::Build}});
  }

  // Builds the room (creation steps run), then runs its first frame of `dt`
  // seconds (scene-start steps, then frame steps).
  void Start(float dt = 0.0f) {
    (void)engine_->LoadSceneNow(MainPrefs::SCENE_MAIN);
    engine_->RunFrame(dt);
  }
  void Frame(float dt) { engine_->RunFrame(dt); }

  platform::Engine& engine() { return *engine_; }
  platform::PreferenceStore& prefs() { return engine_->prefs(); }
  platform::MemoryPreferenceStore& store() { return *store_; }
  platform::ManualClock& clock() { return *clock_; }

  // A returning player: the first-start flags are set and the last save was at `saved`.
  void SavedAt(const char* saved) {
    // Call this before Start, so the values are there when the room's steps first run.
    prefs().SetInt(MainPrefs::PREFS_FIRST_STRAT, 1);
    prefs().SetInt(TimeSpanAlgorithm::FIRST_START, 1);
    const platform::DateTime t = At(saved);
    // The date goes in as six integers: "2024-02-29 23:15:00" is stored as 2024, 2, 29, 23, 15 and
    // 0.
    prefs().SetInt(TimeSpanAlgorithm::TIME_PARSE_YEAR, t.year);
    prefs().SetInt(TimeSpanAlgorithm::TIME_PARSE_MONTH, t.month);
    prefs().SetInt(TimeSpanAlgorithm::TIME_PARSE_DAY, t.day);
    prefs().SetInt(TimeSpanAlgorithm::TIME_PARSE_HOUR, t.hour);
    prefs().SetInt(TimeSpanAlgorithm::TIME_PARSE_MIN, t.minute);
    prefs().SetInt(TimeSpanAlgorithm::TIME_PARSE_SEC, t.second);
  }

  platform::SceneObject& Object(const std::string& name) { return *engine_->FindAny(name); }
  Main& main() { return *Object("Main").Get<Main>(); }
  room::Forms& forms() { return *Object("Main").Get<room::Forms>(); }
  TimeSpanAlgorithm& span() { return *Object("Main").Get<TimeSpanAlgorithm>(); }
  Progress& bar(int index) { return *Object(MainPrefs::Indexed(MainPrefs::GAMEOBJECT_PROGRESS, index)).Get<Progress>(); }
  Expiriance& expiriance() { return *Object("Expiriance_0").Get<Expiriance>(); }
  std::string Shown(const std::string& objectName) { return ShownText(&Object(objectName)); }

 private:
  static void Build(platform::Engine& engine) {
    // These come first because the lines below look up the main object's Forms and Expiriance_0,
    // which Build does not create itself.
    room::BuildMainController(engine);
    room::BuildNeedBars(engine);
    room::BuildHouseholdLabels(engine);
    platform::SceneObject& root = engine.CreateObject(std::string(MainPrefs::GAMEOBJECT_FORM));
    auto* forms = engine.Find(MainPrefs::GAMEOBJECT_MAIN)->Get<room::Forms>();
    // Whatever list was there is replaced, so that index i is Form_i and FORM_LEVELUP picks its
    // panel.
    forms->forms.clear();
    for (int i = 0; i < MainPrefs::FORM_COUNT; ++i)
      forms->forms.emplace_back(&engine.CreateObject("Form_" + std::to_string(i), &root));
    platform::SceneObject& reward = engine.CreateObject("Reward_Text", forms->forms[MainPrefs::FORM_LEVELUP].get());
    reward.Add<platform::Label>().text = "?";
    // Appended, not replaced: entries already in rewardText stay.
    engine.FindAny("Expiriance_0")->Get<Expiriance>()->rewardText.emplace_back(&reward);
  }

  // Owns the store and the clock the two pointers below refer to; they are valid only as long as
  // it lives.
  std::unique_ptr<platform::Engine> engine_;
  platform::MemoryPreferenceStore* store_ = nullptr;
  platform::ManualClock* clock_ = nullptr;
};

}  // namespace care::testing
