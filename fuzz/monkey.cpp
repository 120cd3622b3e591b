/*
 * Plays seeded random input against a game session and gathers the broken rules it meets into one
 * report. Scenes take turns; in a turn each step draws one action, sends it as runner script lines
 * and then checks the live figures. All script lines pass through one function that adds their
 * frames and game time to the report, and that time decides when a turn, a store check and the
 * whole run end. A relaunch replaces the session, while the random generator, the report and the
 * store file carry on.
 */
#include "monkey.h"

#include <algorithm>
#include <memory>
#include <random>
#include <sstream>

#include "care/press_effect.h"
#include "invariants.h"
#include "platform/core/preference_store.h"
#include "platform/physics/shapes3d.h"
#include "platform/ui/ui.h"
#include "sim_runner.h"

namespace harness {

namespace {

// Host messages worth sending: the room's, the shop's, the facade's and the
// loader's own, plus one that nobody handles.
struct HostMessage {
  const char* object;
  const char* method;
  // Empty means the message goes out with no argument word at all.
  const char* arg;
};
constexpr HostMessage kHostMessages[] = {
    {"Baby_Main", "StartMilking", ""}, {"Baby_Main", "StartChangeDiaper", ""},
    {"Baby_Main", "SaveProgress", ""}, {"Main", "BuyMilk", ""},
    {"Main", "BuyDiaper", ""},         {"Main", "PreviewEyes", "2"},
    {"Main", "PreviewHair", "1"},      {"Main", "PreviewSkin", "9"},
    {"Main", "ApplyItems", ""},        {"Main", "ResetLastItems", ""},
    {"Main", "SetNewName", ""},        {"Main", "ApplyNewName", "Mia"},
    {"AdEmpty", "ShowLoopDialog", ""}, {"AdEmpty", "ADShowNative", "true"},
    {"AdEmpty", "ADShowChaPing", ""},  {"AdEmpty", "YinSiZhengCe", ""},
    {"Load", "MainScene", ""},         {"Nobody", "Anything", ""},
};
// "Reward" stands twice, so an even draw over the six entries picks it two times in six.
constexpr const char* kAnswers[] = {"Reward", "Reward", "fail", "", "reward", "0"};
constexpr const char* kNames[] = {"", "Lu", "Baby", "很长的名字七个字", "\"q\""};

// A word the runner reads back as `text`.
std::string Quoted(const std::string& text) {
  std::string out = "\"";
  for (char c : text) {
    // The backslash is escaped as well as the quote; otherwise a text ending in a backslash would
    // swallow the closing quote. The three characters a"b become "a\"b".
    if (c == '"' || c == '\\') out += '\\';
    out += c;
  }
  return out + "\"";
}

class Monkey {
 public:
  Monkey(const MonkeyOptions& options, std::ostream& log) : options_(options), log_(log), random_(options.seed) {}

  MonkeyReport Run() {
    const auto scenes = static_cast<int>(StartSession().engine().sceneList().size());
    double nextStoreCheck = options_.storeCheckSeconds;
    int turn = 0;
    while (report_.gameSeconds < options_.gameSeconds) {
      // The max keeps an empty scene list from causing a modulo by zero. With 6 scenes the turns
      // load 0 to 5 and then 0 again.
      const int scene = turn++ % std::max(1, scenes);
      Line("load " + std::to_string(scene));
      // Taken after the load, so frames run by the load do not shorten the turn. With 60 s in all
      // and 20 s turns, a turn starting at 50 s ends at 60, not 70.
      const double turnEnd = std::min(options_.gameSeconds, report_.gameSeconds + options_.turnSeconds);
      while (report_.gameSeconds < turnEnd) {
        Step();
        if (report_.gameSeconds >= nextStoreCheck) {
          CheckStore();
          // Moves on by one interval only, so a long step is caught up on later steps: due at 10
          // with the time at 35, checks follow on this step and the next two.
          nextStoreCheck += options_.storeCheckSeconds;
        }
      }
    }
    Line("quit");
    // Destroyed before the last check, which therefore looks at the file alone: the stored figures
    // need a live runner.
    runner_.reset();
    CheckStore();
    return report_;
  }

 private:
  // The returned reference holds only until the next call, which destroys that runner.
  sim::SimRunner& StartSession() {
    if (runner_) {
      Line("quit");
      runner_.reset();
      CheckStore();
    }
    sim::SimOptions options;
    options.prefsFile = options_.prefsFile.string();
    options.assetsRoot = options_.assetsRoot;
    // The count is raised further down, so with seed 1 the sessions get 1, 2, 3 and so on.
    options.seed = options_.seed + static_cast<std::uint64_t>(report_.sessions);
    options.dt = options_.dt;
    runner_ = std::make_unique<sim::SimRunner>(options, out_, diagnostics_);
    ++report_.sessions;
    if (platform::Status s = runner_->Start(); !s) Violation("the runner does not start: " + s.message());
    runner_->engine().Use<GameRunWatch>();  // from here on every game run is watched
    return *runner_;
  }

  // Both ends are included, hence the "size - 1" at the callers; hi must not be below lo.
  int Uniform(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random_); }
  double Real(double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(random_); }

  // Runs one script line in the current session and counts the frames it ran.
  void Line(const std::string& line) {
    if (!runner_) return;
    if (options_.trace) log_ << line << "\n";
    platform::Engine& engine = runner_->engine();
    const std::uint64_t before = engine.time().frameCount();
    const double startedAt = engine.time().unscaledTimeSinceStart();
    const int errors = runner_->errorCount();
    const int scene = engine.activeSceneIndex();
    runner_->RunLine(line);
    // errorCount runs on through a session, so only the growth during this line is added.
    report_.runnerErrors += runner_->errorCount() - errors;
    const long frames = static_cast<long>(engine.time().frameCount() - before);
    report_.frames += frames;
    // Long frames ("frames 1 5") count what they ran, not the usual step.
    report_.gameSeconds += engine.time().unscaledTimeSinceStart() - startedAt;
    // Emptied after each line so that the runner's output does not pile up over a long run.
    out_.str({});
    // Nothing reaches a scene before its first frame while that fault is known.
    if (IsKnownFault("events-before-start") && (engine.activeSceneIndex() != scene || line.rfind("load", 0) == 0)) {
      // Run directly on the engine after the line's own figures were taken, so its frame and time
      // are added by hand. The trace does not show it.
      engine.RunFrame(static_cast<float>(options_.dt));
      report_.frames += 1;
      report_.gameSeconds += options_.dt;
    }
  }

  void Step() {
    // Raised before the action, so a violation names the step in hand; step 0 means before the
    // first one.
    ++report_.steps;
    if (runner_->engine().quitRequested()) StartSession();
    // Each branch's share is the gap between its bound and the one before: below 30 is 30 in 100,
    // 30 to 44 is 15, and the final else, 87 to 99, is 13.
    const int roll = Uniform(0, 99);
    if (roll < 30)
      TapObject();
    else if (roll < 45)
      Line("tap-at " + std::to_string(Uniform(0, 1279)) + " " + std::to_string(Uniform(0, 719)));
    else if (roll < 52)
      Drag();
    else if (roll < 55)
      Line("key back");
    else if (roll < 60)
      PauseResume();
    else if (roll < 70)
      Message();
    else if (roll < 74)
      Line("host-answer " + Quoted(kAnswers[Uniform(0, std::size(kAnswers) - 1)]));
    else if (roll < 76)
      Line("clock +" + std::to_string(Uniform(1, 90'000)));
    else if (roll < 78)
      Keyboard();
    else if (roll < 80)
      Line("load " + std::to_string(Uniform(0, 5)));
    else if (roll < 81)
      StartSession();
    else if (roll < 85)
      Storm();
    else if (roll < 87)
      LongFrame();
    else
      Line("frames " + std::to_string(Uniform(1, 90)));
    Check();
  }

  void TapObject() {
    std::vector<std::string> names;
    for (const auto& o : runner_->engine().objects()) {
      if (o->isTemplate() || !o->activeInHierarchy()) continue;
      if (o->Get<platform::Button>() || o->GetByTypeName("ClickEffectButtonAction") || o->Get<platform::Shape3D>())
        names.push_back(o->name());
    }
    // An empty list would give the draw a range of 0 to -1. One frame is run instead, so game time
    // still moves towards the end of the turn.
    if (names.empty()) return Line("frames 1");
    Line("tap " + Quoted(names[static_cast<std::size_t>(Uniform(0, static_cast<int>(names.size()) - 1))]));
  }

  // A button storm: two menu buttons tapped in a row (within each other's
  // grow-back), then one long frame in which both presses end.
  void Storm() {
    std::vector<std::string> names;
    for (const auto& o : runner_->engine().objects()) {
      if (o->isTemplate() || !o->activeInHierarchy()) continue;
      for (const auto& c : o->components())
        if (dynamic_cast<care::PressEffect*>(c.get()) || dynamic_cast<platform::Button*>(c.get())) {
          names.push_back(o->name());
          // Lists an object once even when it carries both kinds of component, so its chance is
          // not doubled.
          break;
        }
    }
    if (names.empty()) return Line("frames 1");
    // The draws are independent, so the same button may be tapped twice.
    for (int i = 0; i < 2; ++i)
      Line("tap " + Quoted(names[static_cast<std::size_t>(Uniform(0, static_cast<int>(names.size()) - 1))]));
    Line("frames 1 0.5");
  }

  // A long frame (a stall, a slow device), now and then a huge one that
  // only an integer overflow would notice; the huge one counts as an
  // ordinary frame of play.
  void LongFrame() {
    // 19 draws in 20 end here with an ordinary long frame; only a 0 goes on to the huge one.
    if (Uniform(0, 19) > 0) return Line("frames 1 " + std::to_string(Real(0.2, 5.0)));
    const double before = report_.gameSeconds;
    Line("frames 1 1e9");
    // Without this cap the huge frame would use up the whole run's game time. From 12 s with a
    // step of 0.1 s, the report moves to 12.1 at most.
    report_.gameSeconds = std::min(report_.gameSeconds, before + options_.dt);
  }

  void Drag() {
    std::ostringstream line;
    line << "drag " << Uniform(0, 1279) << " " << Uniform(0, 719) << " " << Uniform(0, 1279) << " " << Uniform(0, 719)
         << " " << Uniform(1, 40);
    Line(line.str());
  }

  // Pause and resume share one step, so the figures are checked after the resume.
  void PauseResume() {
    Line("pause");
    Line("clock +" + std::to_string(Uniform(0, 4000)));
    Line("resume");
  }

  void Message() {
    const HostMessage& m = kHostMessages[Uniform(0, std::size(kHostMessages) - 1)];
    std::string line = std::string("host-message ") + m.object + " " + m.method;
    if (*m.arg) line += " " + Quoted(m.arg);
    Line(line);
  }

  void Keyboard() {
    auto keyboard = runner_->engine().input().keyboard();
    if (!keyboard || !keyboard->active) return Line("host-message Main SetNewName");
    Line("keyboard " + Quoted(kNames[Uniform(0, std::size(kNames) - 1)]));
  }

  void Check() {
    if (!runner_) return;
    for (const auto& v : CheckFigures(runner_->engine())) Violation(v);
    for (const auto& v : runner_->engine().Use<GameRunWatch>().Check(runner_->engine())) Violation(v);
  }

  void CheckStore() {
    ++report_.storeChecks;
    if (runner_)
      for (const auto& v : CheckStoredFigures(runner_->engine().prefs())) Violation(v);
    for (const auto& v : CheckStoreFile(options_.prefsFile)) Violation(v);
    // A store that was moved aside means the file was found unreadable.
    const auto folder = options_.prefsFile.parent_path();
    // A bare file name has an empty parent path, which the iterator cannot open, so "." stands in.
    // The rfind at 0 is a prefix test. Nothing here removes a match, so every later check reports
    // it again.
    for (const auto& entry : std::filesystem::directory_iterator(folder.empty() ? "." : folder))
      if (entry.path().filename().string().rfind(options_.prefsFile.filename().string() + ".corrupt-", 0) == 0)
        Violation("the store was moved aside as unreadable: " + entry.path().string());
    if (!diagnostics_.str().empty()) {
      Violation("the store said: " + diagnostics_.str());
      // Cleared once reported, so the same text is not counted again at the next check.
      diagnostics_.str({});
    }
  }

  void Violation(const std::string& what) {
    ++report_.violationCount;
    const std::string line =
        "step " + std::to_string(report_.steps) + " (game time " + std::to_string(report_.gameSeconds) + " s): " + what;
    // Only the list stops at 100; the count and the log go on. After 250 violations the count is
    // 250 and the list holds 100.
    if (report_.violations.size() < 100) report_.violations.push_back(line);
    log_ << "violation: " << line << "\n";
  }

  MonkeyOptions options_;
  std::ostream& log_;
  // Every draw comes from this one generator, so adding, dropping or reordering a draw changes all
  // later steps of a given seed.
  std::mt19937_64 random_;
  // Members are destroyed in reverse order, so the streams below would go first. Run resets the
  // runner by hand while the streams it was given still exist.
  std::unique_ptr<sim::SimRunner> runner_;
  std::ostringstream out_, diagnostics_;
  MonkeyReport report_;
};

}  // namespace

MonkeyReport RunMonkey(const MonkeyOptions& options, std::ostream& log) { return Monkey(options, log).Run(); }

}  // namespace harness
