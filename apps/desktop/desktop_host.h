#pragma once
// The desktop's stand-in for the phone's host application. Every host method
// the game calls for ads has a visible, honest effect: a labelled placeholder
// panel drawn over the game (a native ad: a small strip beside play, never
// blocking it), never a real ad. The rewarded video plays a
// countdown of real time and answers the ad facade as a phone would; the
// privacy page opens the game's own privacy panel; a leaderboard kept in the
// preference store stands in for the platform's social screens.
//
// The panels are engine interface objects under one canvas "DesktopHost"
// (sortOrder kSortOrder, above every game layer) that survives scene loads,
// so the scene renderer draws them and UiSystem clicks their buttons.
//
// Presses on a host panel never reach the game: the game polls the primary
// press ("Fire1") for its 3D touches regardless of the interface, so the
// window hands pointer events to TakesPointerEvent() first. A press that
// lands on a shown host panel is kept from the engine's input and the host
// clicks the panel's button itself on release; every other press goes on to
// the game untouched.
//
// Lifetime: made by the front-end and given to the engine (EngineSetup::host),
// which owns it; Attach() it once the engine exists, before the first scene.
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/core/engine.h"
#include "platform/core/host_bridge.h"
#include "platform/core/preference_store.h"
#include "platform/core/ref.h"
#include "platform/desktop/input_mapper.h"
#include "platform/host/social.h"

union SDL_Event;

namespace platform {
class Button;
class Label;
}  // namespace platform

namespace desktop_app {

class RewardedPlaceholder;  // the rewarded panel's countdown (desktop_host.cpp)

// What the host can show. Every kind is one panel below the host canvas.
enum class HostPanel {
  Splash,          // "ADShowKaiPing"
  Banner,          // "ADShowBanner": a strip at the bottom, not modal
  Interstitial,    // "ADShowChaPing", within the frequency cap below
  Native,          // "ADShowNative" and its two interval variants: a small strip, not modal
  Exit,            // "ADShowQuit"
  MoreExciting,    // "MoreExciting"
  MobileType,      // "ADShowMobileType"
  Reward,          // "ADShowReward": the countdown panel
  PrivacyMissing,  // "YinSiZhengCe" when the game has no privacy panel
  Leaderboard,     // the social service's ShowLeaderboard
  Count,
};
inline constexpr std::size_t kHostPanelCount = static_cast<std::size_t>(HostPanel::Count);

class DesktopHost final : public platform::HostBridge {
 public:
  static constexpr std::string_view kObjectName = "DesktopHost";
  static constexpr int kSortOrder = 500;  // above the game's loading panels (200)
  // Real seconds a rewarded placeholder plays before it pays, unless SetRewardSeconds() says otherwise.
  static constexpr double kDefaultRewardSeconds = 5.0;
  // The answers the rewarded placeholder gives the ad facade.
  static constexpr std::string_view kWatchedAnswer = "Reward";
  static constexpr std::string_view kSkippedAnswer = "fail: skipped";
  // Interstitials keep a frequency cap, as ad services do: at most one every
  // kInterstitialGapSeconds of real time, and none while a rewarded video
  // plays or within kQuietAfterRewardSeconds of its end. A request inside
  // the cap is recorded and shows nothing.
  static constexpr double kInterstitialGapSeconds = 180.0;
  static constexpr double kQuietAfterRewardSeconds = 60.0;

  // `platformName` becomes the static field "platformName" (none when nullopt).
  explicit DesktopHost(std::optional<std::string> platformName = std::nullopt);

  // Builds the host canvas and its hidden panels in `engine` (kept on scene
  // loads) and installs the desktop social service. Once; `engine` must
  // outlive this host (it does when it owns it).
  void Attach(platform::Engine& engine);

  // ---- HostBridge ----
  // Records the call, then shows or hides the panel of `method`; an error
  // for a method this host does not have (still recorded), or before Attach().
  platform::Status Call(std::string_view method, const std::vector<std::string>& args) override;
  // "platformName" as given at construction; no other field.
  std::optional<std::string> StaticString(std::string_view field) const override;

  // The calls since the last take, in call order; forgets them. Calls() keeps them.
  std::vector<platform::HostCall> TakeCalls() { return recorder_.TakeCalls(); }
  const std::vector<platform::HostCall>& Calls() const { return recorder_.Calls(); }

  // ---- Panels ----
  // The panel's object (hidden or shown); null before Attach().
  platform::SceneObject* PanelObject(HostPanel panel) const;
  // True while the panel is shown (its object active).
  bool IsShown(HostPanel panel) const;
  // The window's sound switch: a speaker in the bottom-right corner of
  // every scene, among the host's panels so a press on it never reaches
  // the game. A click calls `toggle` (the window mutes or unmutes and says
  // so with ShowSound). Hidden until a toggle is given.
  void SetSoundSwitch(std::function<void()> toggle);
  void ShowSound(bool muted);
  platform::SceneObject* soundSwitch() const { return soundSwitch_.get(); }

  // A leaderboard laid out in columns, one line each, kept in step: a
  // board's title (in the rank column), then a row per score.
  struct BoardColumns {
    std::string rank, name, score;
  };
  // Shows the leaderboard panel with `board` as its content.
  void ShowLeaderboard(const BoardColumns& board);
  // The title a board shows instead of its id (the front-end names the
  // game's boards with a text key, said in the language of the moment it
  // shows); an id with none shows as it is.
  void SetBoardTitle(std::string id, std::string title);
  std::string BoardTitle(std::string_view id) const;
  // Closes the topmost modal panel as its close control would (the rewarded
  // one as a skip); false when none is shown.
  bool CloseTopmostModal();

  // Real seconds the next rewarded placeholder plays, clamped to 0.5..600.
  void SetRewardSeconds(double seconds);
  // Real seconds left of the playing rewarded placeholder; 0 when none plays.
  double rewardSecondsLeft() const;

  // ---- Pointer, ahead of the engine's input ----
  // A press at `pixel` (screen pixels, origin bottom-left): true when it
  // lands on a shown host panel, which then owns the press until its release.
  bool PointerDown(glm::vec2 pixel);
  // The release of the press: true when the host owned it; clicks the
  // button pressed on when the release is on that same button.
  bool PointerUp(glm::vec2 pixel);
  // True between a press the host took and its release.
  bool ownsPointer() const { return pressOwned_; }
  // The SDL side of the two above, for the window: true when `event` (a
  // mouse button or motion, a finger, or the back key while a modal panel
  // is shown) was taken by the host and must not reach the engine's input.
  bool TakesPointerEvent(const SDL_Event& event, const platform::desktop::WindowMetrics& metrics);

 private:
  void Build();
  void Show(HostPanel panel, bool shown);
  void ShowPrivacy();
  void StartReward();
  void RefreshBanner();
  bool InterstitialAllowed() const;
  platform::Button* ButtonAt(glm::vec2 pixel) const;
  bool OnHostPanel(const platform::SceneObject& object) const;

  platform::RecordingHost recorder_;
  platform::Engine* engine_ = nullptr;
  platform::Ref<platform::SceneObject> root_;
  std::array<platform::Ref<platform::SceneObject>, kHostPanelCount> panels_;
  std::array<platform::Ref<platform::Button>, kHostPanelCount> closers_;  // each panel's close (or skip) control
  platform::Ref<platform::Label> leaderboardText_;                        // the rank column (and titles)
  platform::Ref<platform::Label> leaderboardNames_, leaderboardScores_;
  platform::Ref<platform::SceneObject> soundSwitch_;
  std::function<void()> soundToggle_;
  std::map<std::string, std::string, std::less<>> boardTitles_;
  platform::Ref<RewardedPlaceholder> reward_;
  double rewardSeconds_ = kDefaultRewardSeconds;
  std::optional<double> lastInterstitialAt_;  // real seconds since start at the last one shown
  bool bannerRequested_ = false;  // shown by ADShowBanner, until its close button
  bool bannerDisabled_ = false;   // DisableShowBanner until EnableShowBanner
  bool pressOwned_ = false;
  std::optional<std::int64_t> pressFinger_;  // the finger of an owned touch press; none for the mouse
  platform::Ref<platform::Button> pressedButton_;
};

// The desktop's social service: a local service (sign-in and achievements
// as LocalSocialService) with a leaderboard of the best kBoardSize scores
// per id, kept in the preference store under kBoardKeyPrefix + id as the
// scores in decimal, best first, joined by ','. No account is needed for a
// board on this device: a score with a non-empty id is always kept and
// answered true. A stored value that does not read as such a list keeps
// whatever numbers it holds and drops the rest.
class DesktopSocialService final : public platform::SocialService {
 public:
  static constexpr std::string_view kBoardKeyPrefix = "Desktop_Leaderboard_";
  static constexpr std::size_t kBoardSize = 10;

  // `engine` and `host` must outlive the service (both do when the engine
  // owns them and the service is installed in its SocialHub).
  DesktopSocialService(platform::Engine& engine, DesktopHost& host) : engine_(&engine), host_(&host) {}

  void SignIn(std::function<void(bool success)> done) override { local_.SignIn(std::move(done)); }
  bool isSignedIn() const override { return local_.isSignedIn(); }
  void ReportProgress(std::string_view achievementId, double progress, std::function<void(bool)> done) override {
    local_.ReportProgress(achievementId, progress, std::move(done));
  }
  // Keeps the score in its board (flushing the store) and answers at once.
  void ReportScore(long long score, std::string_view leaderboardId, std::function<void(bool)> done) override;
  void ShowAchievements() override { local_.ShowAchievements(); }
  // Shows every board in the store in the host's leaderboard panel.
  void ShowLeaderboard() override;

  // The board `leaderboardId` of `prefs`, best first (at most kBoardSize).
  static std::vector<long long> BestScores(const platform::PreferenceStore& prefs, std::string_view leaderboardId);
  // The leaderboard panel's columns for every board in `prefs`, boards by
  // id: the title (`titleOf` the id), then "1." / `player` / the score per
  // row; a blank line between boards. Empty columns when there is none.
  static DesktopHost::BoardColumns BoardText(const platform::PreferenceStore& prefs,
                                             const std::function<std::string(std::string_view)>& titleOf,
                                             std::string_view player);

  // The local service underneath, for its record of requests.
  platform::LocalSocialService& local() { return local_; }

 private:
  platform::Engine* engine_;
  DesktopHost* host_;
  platform::LocalSocialService local_;
};

}  // namespace desktop_app
