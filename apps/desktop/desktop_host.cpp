/*
 * Draws placeholder panels where a publisher's ads would go and keeps local leaderboards. Attach
 * builds the panels once, hidden, under a root that survives scene loads; Call then turns method
 * names into showing or hiding them, and a rewarded request starts a countdown whose outcome is
 * posted back to the publisher's object as a message. TakesPointerEvent sees SDL events and claims
 * presses that land on a host panel, from press to release. The social service stores scores in
 * the preference store as comma-separated text and hands the finished columns to the host to show.
 * Before Attach, calls are recorded but answered with an error.
 */
#include "desktop_host.h"

#include <SDL.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <functional>
#include <memory>
#include <utility>

#include <glm/vec4.hpp>

#include "art/palette.h"
#include "browser_page.h"
#include "platform/core/scene_object.h"
#include "platform/ui/language.h"
#include "platform/ui/ui.h"
#include "publisher/ad_empty.h"
#include "publisher/extra_info_module.h"

namespace desktop_app {

using platform::Engine;
using platform::Ref;
using platform::SceneObject;
using platform::Status;
using platform::TextAlign;

// Counts a rewarded placeholder down in real time (game time is stopped
// while the facade waits) and answers the facade once per request: the
// watched answer when the countdown ends, the skipped one when the player
// skips first.
class RewardedPlaceholder : public platform::ComponentOf<RewardedPlaceholder> {
 public:
  static constexpr std::string_view kTypeName = "DesktopRewardedPlaceholder";

  Ref<platform::Label> countdown;   // "N s left", then "reward granted"
  Ref<platform::Label> buttonText;  // the skip button's caption

  // A new request: a finished placeholder starts over, a playing one goes
  // on and answers this request along with the earlier ones.
  void Begin(double seconds) {
    // The length counts only when nothing is pending. With 3 s left of a 5 s video, a second
    // request leaves 3 s on the clock and raises the count to 2, so both are answered at the same
    // moment.
    if (pending_ == 0) left_ = seconds;
    ++pending_;
    Refresh();
  }
  // The skip (or close) control: a skip answers every open request as
  // skipped; the panel closes either way.
  void SkipOrClose() {
    // After the countdown has ended nothing is pending, so this posts no message and the button
    // merely closes the panel; a granted reward is not followed by a skipped answer.
    Answer(DesktopHost::kSkippedAnswer);
    object().SetActive(false);
  }
  // Tests the count, not the clock: a skip leaves the unplayed rest in left_, which must not be
  // reported as time still to run.
  double secondsLeft() const { return pending_ > 0 ? left_ : 0.0; }
  // Real seconds since the engine started at the last answer; nullopt before any.
  std::optional<double> answeredAt() const { return answeredAt_; }

  // Runs the countdown on unscaled frame time. On the frame that crosses zero the answer goes out
  // first, which empties the count, so the refresh after it already writes the finished texts. The
  // panel stays open until the player closes it.
  void OnFrame() override {
    if (pending_ == 0) return;
    left_ -= engine().time().unscaledFrameTime();
    if (left_ <= 0.0) {
      // Clamped so that a long last frame leaves no negative rest.
      left_ = 0.0;
      Answer(DesktopHost::kWatchedAnswer);
    }
    Refresh();
  }
  void VisitFields(platform::FieldVisitor& v) override {
    v.Field("countdown", countdown);
    v.Field("buttonText", buttonText);
    // Read through the method, so a reader gets 0 once nothing is pending, whatever left_ still
    // holds.
    v.ReadOnly("secondsLeft", [&] { return secondsLeft(); });
    v.ReadOnly("pendingRequests", pending_);
  }

 private:
  void Answer(std::string_view text) {
    // Stamped only if a request was open. Closing a finished panel therefore keeps the time of the
    // grant, from which DesktopHost::InterstitialAllowed measures its quiet period.
    if (pending_ > 0) answeredAt_ = engine().time().unscaledTimeSinceStart();
    // Posts one message for each open request and ends with the count at zero, which is what marks
    // the placeholder as finished.
    for (; pending_ > 0; --pending_)
      engine().PostMessage(std::string(publisher::AdEmpty::kObjectName),
                           std::string(publisher::AdEmpty::kAnswerMethod), std::string(text));
  }
  void Refresh() {
    const bool playing = pending_ > 0;
    if (platform::Label* label = countdown.get()) {
      // Rounded up, so 4.2 s left reads as 5 and the label does not show 0 while time remains.
      const int seconds = static_cast<int>(std::ceil(left_));
      label->text = playing ? platform::Say(engine(), "视频播放中 · 还剩") + " " + std::to_string(seconds) + " " +
                                  platform::Say(engine(), "秒")
                            : platform::Say(engine(), "奖励已发放");
    }
    if (platform::Label* label = buttonText.get())
      label->text = platform::Say(engine(), playing ? "跳过（没有奖励）" : "关闭");
  }

  // Real seconds to go; meaningful only while pending_ is above zero.
  double left_ = 0.0;
  // Requests begun but not yet answered; zero means finished or never started.
  int pending_ = 0;
  std::optional<double> answeredAt_;
};

namespace {

// Wider than any screen at any canvas scale: the banner strip spans the bottom edge.
const glm::vec2 kCoverAll{4096.0f, 4096.0f};
using art::palette::kCard;
using art::palette::kDim;
using art::palette::kInk;
using art::palette::kWhite;
const glm::vec4 kBadge{0.95f, 0.75f, 0.2f, 1.0f};
const glm::vec4 kBannerBack{0.25f, 0.3f, 0.4f, 0.95f};
const glm::vec2 kNativeSize{340.0f, 56.0f};
const glm::vec4 kControl{0.8f, 0.8f, 0.84f, 1.0f};

// Bounds for SetRewardSeconds; the lower one keeps the countdown above zero.
constexpr double kMinRewardSeconds = 0.5;
constexpr double kMaxRewardSeconds = 600.0;

// What stands in for an ad says where it stands: in a window or in a page,
// closed by a click or by a finger.
constexpr std::string_view kAdNote = kLoopOwnedByPage
                                         ? "宿主应用会在这里展示广告；网页版只显示这个示例。\n点击任意处关闭"
                                         : "宿主应用会在这里展示广告；桌面版只显示这个示例。\n点击任意处关闭";

// The host's texts are keyed by their Chinese and shown in the player's
// language, one language at a time (the front-end chooses it before it
// attaches the host).
void AddHostTexts(Engine& engine) {
  // Each key must match, character for character, the Chinese text passed to Say, line breaks
  // included. A caption changed where it is used has to be changed here too, or its English is no
  // longer found.
  engine.Use<platform::Language>().AddTable(
      "en", {
                {"广告", "AD"},
                {"宿主应用会在这里展示广告；桌面版只显示这个示例。\n点击任意处关闭",
                 "The host application shows an ad here; the desktop shows this placeholder.\nClick anywhere to close"},
                {"宿主应用会在这里展示广告；网页版只显示这个示例。\n点击任意处关闭",
                 "The host application shows an ad here; the page shows this placeholder.\nTap anywhere to close"},
                {"横幅广告位 · 示例广告", "Ad placeholder: banner"},
                {"原生广告 · 示例 ×", "Ad: native ×"},
                {"插屏广告 · 示例广告", "Ad placeholder: interstitial"},
                {"更多精彩 · 示例", "Placeholder: more games"},
                {"机型广告 · 示例", "Placeholder: device-type ad"},
                {"退出广告 · 示例广告", "Ad placeholder: exit ad"},
                {"开屏广告 · 示例广告", "Ad placeholder: splash"},
                {"关闭 ×", "Close ×"},
                {"排行榜", "Leaderboard"},
                {"隐私政策", "Privacy policy"},
                {"此版本没有隐私信息面板。\n点击任意处关闭",
                 "This build has no privacy panel to show.\nClick anywhere to close"},
                {"激励视频 · 示例广告", "Ad placeholder: rewarded video"},
                {"视频播放中 · 还剩", "Video playing:"},
                {"秒", "s left"},
                {"奖励已发放", "Reward granted"},
                {"跳过（没有奖励）", "Skip (no reward)"},
                {"关闭", "Close"},
                {"还没有成绩", "No scores yet"},
                {"我", "You"},
            });
}

// An object with a place but no picture of its own, for a parent or a label that should draw no
// background.
SceneObject& Rect(Engine& engine, std::string name, SceneObject* parent, glm::vec2 anchor, glm::vec2 position,
                  glm::vec2 size) {
  SceneObject& o = engine.CreateObject(std::move(name), parent);
  platform::PlaceUiRect(o, anchor, position, size);
  return o;
}

SceneObject& Picture(Engine& engine, std::string name, SceneObject* parent, glm::vec2 anchor, glm::vec2 position,
                     glm::vec2 size, glm::vec4 color) {
  return platform::CreateUiImage(engine, std::move(name), parent, anchor, position, size, color);
}

// Placed from the parent's centre. The text is used as given, so callers pass it through Say first
// when it needs translating.
platform::Label& Text(Engine& engine, std::string name, SceneObject* parent, glm::vec2 position, glm::vec2 size,
                      std::string_view text, int fontSize, TextAlign alignment = TextAlign::MiddleCenter) {
  return platform::CreateUiLabel(engine, std::move(name), parent, glm::vec2(0.5f), position, size, std::string(text),
                                 fontSize, kInk, alignment);
}

// The button sits on the picture and the caption is a child of it; ButtonAt climbs from the
// caption to find the button. The child's name "Text" matters, because Build looks up the skip
// button's caption by it.
platform::Button& Control(Engine& engine, std::string name, SceneObject* parent, glm::vec2 anchor, glm::vec2 position,
                          glm::vec2 size, std::string_view caption) {
  SceneObject& o = Picture(engine, std::move(name), parent, anchor, position, size, kControl);
  auto& button = o.Add<platform::Button>();
  Text(engine, "Text", &o, {0.0f, 0.0f}, size, caption, 26);
  return button;
}

// Does nothing when the reference no longer leads to an object, so click handlers can call it
// without a check.
void Hide(const Ref<SceneObject>& panel) {
  if (panel) panel->SetActive(false);
}

// A hidden modal panel: a dimmed backdrop over everything (closing on a
// click when `closesOnClick`), a card with a title and a body.
struct Modal {
  // Plain pointers for use while Build runs; whatever is needed later is stored as a Ref.
  SceneObject* root;
  SceneObject* card;
  platform::Label* body;
};

// Builds the panel and leaves it inactive, so nothing shows until Show is called. The title and
// body are translated here, once, in the language chosen by then; text written later into the
// returned body must be translated by its writer.
Modal BuildModal(Engine& engine, std::string name, SceneObject& parent, glm::vec2 cardSize, std::string_view title,
                 std::string_view body, bool adBadge, bool closesOnClick) {
  // The size is left empty because stretching, set next, makes the backdrop fill the screen.
  SceneObject& root = Picture(engine, std::move(name), &parent, glm::vec2(0.5f), {0.0f, 0.0f}, {}, kDim);
  root.Get<platform::UiRect>()->stretch = true;  // the whole screen: a press anywhere behind is taken
  // The card is a child of the backdrop, so a press on the card, title or body also climbs to this
  // button. That is what makes "click anywhere" true inside the card as well.
  if (closesOnClick) root.Add<platform::Button>().AddClickHandler([panel = Ref<SceneObject>(&root)] { Hide(panel); });
  SceneObject& card = Picture(engine, "Card", &root, glm::vec2(0.5f), {0.0f, 0.0f}, cardSize, kCard);
  if (adBadge) {
    SceneObject& badge = Picture(engine, "Badge", &card, {0.0f, 1.0f}, {16.0f, -16.0f}, {110.0f, 40.0f}, kBadge);
    Text(engine, "Text", &badge, {0.0f, 0.0f}, {110.0f, 40.0f}, platform::Say(engine, "广告"), 22).bold = true;
  }
  // Offsets run from the card's centre with y up. For a card 500 high, top is 250, the title sits
  // at y = 175, and the body, 300 high, at y = -40.
  const float top = cardSize.y * 0.5f;
  Text(engine, "Title", &card, {0.0f, top - 75.0f}, {cardSize.x - 160.0f, 90.0f}, platform::Say(engine, title), 34)
      .bold = true;
  platform::Label& text = Text(engine, "Body", &card, {0.0f, -40.0f}, {cardSize.x - 60.0f, cardSize.y - 200.0f},
                               body.empty() ? std::string() : platform::Say(engine, body), 22);
  root.SetActive(false);
  return {&root, &card, &text};
}

// Strips spaces only, not tabs or line breaks. A text of nothing but spaces gives an empty string.
std::string Trimmed(std::string_view text) {
  const auto first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return std::string(text.substr(first, text.find_last_not_of(' ') - first + 1));
}

// Reads a stored board leniently: an item counts only if all of it, spaces trimmed, is a number
// that fits. "30, x,50,,30" gives 50, 30, 30: the word and the empty item are dropped, equal
// scores are kept. The result is sorted from best to worst and cut to the board's size, so callers
// need not rely on the stored order.
std::vector<long long> ParseBoard(std::string_view stored) {
  std::vector<long long> scores;
  std::size_t start = 0;
  // The bound includes the end itself, where an empty text or a trailing comma leaves one last
  // empty item. After the final item start is size + 1, which ends the loop.
  while (start <= stored.size()) {
    std::size_t comma = stored.find(',', start);
    if (comma == std::string_view::npos) comma = stored.size();
    const std::string item = Trimmed(stored.substr(start, comma - start));
    long long value = 0;
    const auto [end, error] = std::from_chars(item.data(), item.data() + item.size(), value);
    // The check on end rejects items such as "12a", where a number is read but text is left over;
    // a number too large for long long fails through error.
    if (!item.empty() && error == std::errc() && end == item.data() + item.size()) scores.push_back(value);
    start = comma + 1;
  }
  std::sort(scores.begin(), scores.end(), std::greater<>());
  if (scores.size() > DesktopSocialService::kBoardSize) scores.resize(DesktopSocialService::kBoardSize);
  return scores;
}

// Must stay the exact reverse of BoardText, which strips this prefix from a key to recover the id.
std::string BoardKey(std::string_view id) { return std::string(DesktopSocialService::kBoardKeyPrefix) + std::string(id); }

}  // namespace

// ---------------------------------------------------------------- host

DesktopHost::DesktopHost(std::optional<std::string> platformName) {
  // Without a name the field is left unset in the recorder rather than set to an empty text.
  if (platformName) recorder_.SetStaticString(std::string(publisher::AdEmpty::kPlatformField), std::move(*platformName));
}

std::optional<std::string> DesktopHost::StaticString(std::string_view field) const {
  return recorder_.StaticString(field);
}

// Only the first call has an effect; a host stays with its engine. The order matters: Build reads
// engine_ and translates captions as it creates them, so both the pointer and the texts have to be
// in place before it.
void DesktopHost::Attach(Engine& engine) {
  if (engine_) return;
  engine_ = &engine;
  AddHostTexts(engine);
  Build();
  engine.Use<platform::SocialHub>().SetService(std::make_unique<DesktopSocialService>(engine, *this));
}

void DesktopHost::Build() {
  Engine& engine = *engine_;
  SceneObject& root = engine.CreateObject(std::string(kObjectName));
  auto& canvas = root.Add<platform::UiCanvas>();
  canvas.referenceResolution = {1280.0f, 720.0f};
  canvas.matchWidthOrHeight = 0.5f;
  canvas.sortOrder = kSortOrder;
  // The panels must outlast the scene that was current when the host was attached.
  engine.KeepOnLoad(root);
  root_ = Ref<SceneObject>(&root);

  // Files a panel together with the button that closes it. CloseTopmostModal clicks that button
  // instead of just hiding the panel, so the back key has the same effects as a click.
  const auto keep = [this](HostPanel panel, SceneObject& object, platform::Button& closer) {
    panels_[static_cast<std::size_t>(panel)] = Ref<SceneObject>(&object);
    closers_[static_cast<std::size_t>(panel)] = Ref<platform::Button>(&closer);
  };
  // Creation order is drawing order: the banner lies below every modal, and
  // the rewarded video above the others, as it holds game time.
  {
    // The banner spans the screen (no rectangle of its own) so its close
    // control sits at the screen's right edge whatever its shape.
    SceneObject& banner = engine.CreateObject("HostBanner", &root);
    Picture(engine, "Strip", &banner, {0.5f, 0.0f}, {0.0f, 0.0f}, {kCoverAll.x, 90.0f}, kBannerBack);
    SceneObject& text = Rect(engine, "Text", &banner, {0.5f, 0.0f}, {0.0f, 0.0f}, {1000.0f, 90.0f});
    auto& label = text.Add<platform::Label>();
    label.text = platform::Say(engine, "横幅广告位 · 示例广告");
    label.fontSize = 26;
    label.color = kWhite;
    label.alignment = TextAlign::MiddleCenter;
    platform::Button& close = Control(engine, "Close", &banner, {1.0f, 0.0f}, {-12.0f, 12.0f}, {66.0f, 66.0f}, "×");
    // Closing withdraws the request but leaves the disabled flag alone, so the banner returns with
    // the next ADShowBanner and not with EnableShowBanner.
    close.AddClickHandler([this] {
      bannerRequested_ = false;
      RefreshBanner();
    });
    banner.SetActive(false);
    keep(HostPanel::Banner, banner, close);
  }
  {
    // A native ad sits beside the game as on a phone: a small labelled
    // strip in the bottom-left corner that blocks nothing and closes on a click.
    SceneObject& strip = Picture(engine, "HostNative", &root, {0.0f, 0.0f}, {12.0f, 12.0f}, kNativeSize, kBannerBack);
    SceneObject& text = Rect(engine, "Text", &strip, glm::vec2(0.5f), {0.0f, 0.0f}, kNativeSize);
    auto& label = text.Add<platform::Label>();
    label.text = platform::Say(engine, "原生广告 · 示例 ×");
    label.fontSize = 20;
    label.color = kWhite;
    label.alignment = TextAlign::MiddleCenter;
    // The strip is its own close button, so a press on its text closes it too.
    platform::Button& close = strip.Add<platform::Button>();
    close.AddClickHandler([panel = Ref<SceneObject>(&strip)] { Hide(panel); });
    strip.SetActive(false);
    keep(HostPanel::Native, strip, close);
  }
  {
    // Left of the banner's close control, over the banner when it shows.
    SceneObject& speaker = Picture(engine, "HostSound", &root, {1.0f, 0.0f}, {-92.0f, 14.0f}, {60.0f, 60.0f}, kWhite);
    speaker.Get<platform::Image>()->sprite = "icon_sound";
    // The callback is looked up at the click, not captured, so SetSoundSwitch can replace it at
    // any time. The speaker is not filed with the panels, which keeps the back key from closing
    // it.
    speaker.Add<platform::Button>().AddClickHandler([this] {
      if (soundToggle_) soundToggle_();
    });
    speaker.SetActive(false);
    soundSwitch_ = Ref<SceneObject>(&speaker);
  }
  struct AdKind {
    HostPanel panel;
    const char* name;
    const char* title;
    glm::vec2 card;
  };
  static const AdKind kAds[] = {
      {HostPanel::Interstitial, "HostInterstitial", "插屏广告 · 示例广告", {860.0f, 500.0f}},
      {HostPanel::MoreExciting, "HostMoreExciting", "更多精彩 · 示例", {860.0f, 500.0f}},
      {HostPanel::MobileType, "HostMobileType", "机型广告 · 示例", {860.0f, 500.0f}},
      {HostPanel::Exit, "HostExit", "退出广告 · 示例广告", {860.0f, 500.0f}},
      {HostPanel::Splash, "HostSplash", "开屏广告 · 示例广告", {1280.0f, 720.0f}},
  };
  for (const AdKind& kind : kAds) {
    const Modal modal = BuildModal(engine, kind.name, root, kind.card, kind.title, kAdNote, true, true);
    // A splash covers the whole screen, whatever its shape; its size only lays out the text.
    modal.card->Get<platform::UiRect>()->stretch = kind.panel == HostPanel::Splash;
    // The handler outlives the local modal, so it holds its own reference to the panel.
    const Ref<SceneObject> panel(modal.root);
    platform::Button& close = Control(engine, "Close", modal.card, {1.0f, 1.0f}, {-12.0f, -12.0f}, {120.0f, 56.0f},
                                      platform::Say(engine, "关闭 ×"));
    close.AddClickHandler([panel] { Hide(panel); });
    keep(kind.panel, *modal.root, close);
  }
  {
    const Modal modal = BuildModal(engine, "HostLeaderboard", root, {760.0f, 620.0f}, "排行榜", "", false, true);
    // Three columns of the same lines: rank (and each board's title), player, score.
    modal.body->alignment = TextAlign::UpperLeft;
    // The modal's body serves as the rank column; ShowLeaderboard fills it and the two columns
    // made below.
    leaderboardText_ = Ref<platform::Label>(modal.body);
    // The card is 760 by 620, so the body is 700 by 420. Each extra column is then 280 wide, the
    // names at x = -35 and the scores at x = 175. Height, y and font size equal the body's, which
    // keeps the lines of the three labels level.
    const glm::vec2 body = modal.body->object().Get<platform::UiRect>()->size;
    const auto column = [&](std::string name, float x, TextAlign align) {
      return Ref<platform::Label>(
          &Text(engine, std::move(name), modal.card, {x, -40.0f}, {body.x * 0.4f, body.y}, "", 22, align));
    };
    leaderboardNames_ = column("Names", -body.x * 0.05f, TextAlign::UpperLeft);
    leaderboardScores_ = column("Scores", body.x * 0.25f, TextAlign::UpperRight);
    const Ref<SceneObject> panel(modal.root);
    platform::Button& close = Control(engine, "Close", modal.card, {1.0f, 1.0f}, {-12.0f, -12.0f}, {120.0f, 56.0f},
                                      platform::Say(engine, "关闭 ×"));
    close.AddClickHandler([panel] { Hide(panel); });
    keep(HostPanel::Leaderboard, *modal.root, close);
  }
  {
    const Modal modal = BuildModal(engine, "HostPrivacyMissing", root, {760.0f, 420.0f}, "隐私政策",
                                   "此版本没有隐私信息面板。\n点击任意处关闭", false, true);
    const Ref<SceneObject> panel(modal.root);
    platform::Button& close = Control(engine, "Close", modal.card, {1.0f, 1.0f}, {-12.0f, -12.0f}, {120.0f, 56.0f},
                                      platform::Say(engine, "关闭 ×"));
    close.AddClickHandler([panel] { Hide(panel); });
    keep(HostPanel::PrivacyMissing, *modal.root, close);
  }
  {
    // No close on a backdrop click: leaving a rewarded video early is a
    // choice the player makes with the skip control.
    const Modal modal =
        BuildModal(engine, "HostReward", root, {860.0f, 520.0f}, "激励视频 · 示例广告", "", true, false);
    auto& player = modal.root->Add<RewardedPlaceholder>();
    // The body was built without text; the component writes the countdown into it.
    player.countdown = Ref<platform::Label>(modal.body);
    platform::Button& skip = Control(engine, "Skip", modal.card, {0.5f, 0.0f}, {0.0f, 28.0f}, {360.0f, 72.0f},
                                     platform::Say(engine, "跳过（没有奖励）"));
    // Relies on Control having made a child named "Text" that carries a label; neither step is
    // checked for null.
    player.buttonText = Ref<platform::Label>(skip.object().FindChild("Text")->Get<platform::Label>());
    skip.AddClickHandler([self = Ref<RewardedPlaceholder>(&player)] {
      if (self) self->SkipOrClose();
    });
    reward_ = Ref<RewardedPlaceholder>(&player);
    keep(HostPanel::Reward, *modal.root, skip);
  }
}

// Each call is recorded first, including those that then fail. An error is returned for an unknown
// method or when no engine is attached; a known method returns Ok even if it shows nothing, as
// when an interstitial comes too soon.
Status DesktopHost::Call(std::string_view method, const std::vector<std::string>& args) {
  (void)recorder_.Call(method, args);
  if (!engine_) return Status::Error("desktop host: no engine attached");
  struct PanelMethod {
    std::string_view method;
    HostPanel panel;
  };
  // Methods that do no more than open a panel; the others need a condition or some state and are
  // handled below. The arguments play no part in the choice.
  static constexpr PanelMethod kPanelMethods[] = {
      {"ADShowKaiPing", HostPanel::Splash},
      {"ADShowNative", HostPanel::Native},
      {"ADShowNative_IntervalTime", HostPanel::Native},
      {"ADShowNative_IntervalNumber", HostPanel::Native},
      {"ADShowQuit", HostPanel::Exit},
      {"MoreExciting", HostPanel::MoreExciting},
      {"ADShowMobileType", HostPanel::MobileType},
  };
  for (const auto& [name, panel] : kPanelMethods) {
    if (method != name) continue;
    Show(panel, true);
    return Status::Ok();
  }
  if (method == "ADShowChaPing") {
    if (InterstitialAllowed()) {
      // Noted only when the ad is really shown, so refused requests do not push the next allowed
      // time further away.
      lastInterstitialAt_ = engine_->time().unscaledTimeSinceStart();
      Show(HostPanel::Interstitial, true);
    }
  } else if (method == "ADShowReward") {
    StartReward();
  } else if (method == "YinSiZhengCe") {
    ShowPrivacy();
  } else if (method == "ADShowBanner") {
    bannerRequested_ = true;
    RefreshBanner();
  } else if (method == "DisableShowBanner") {
    bannerDisabled_ = true;
    RefreshBanner();
  } else if (method == "EnableShowBanner") {
    bannerDisabled_ = false;
    RefreshBanner();
  } else if (method == "DestroyNativeAd") {
    Show(HostPanel::Native, false);
  } else {
    return Status::Error("desktop host: no method \"" + std::string(method) + "\"");
  }
  return Status::Ok();
}

// Three things hold an interstitial back: a rewarded panel still on screen, a rewarded answer
// (watched or skipped) too short a time ago, and a previous interstitial too short a time ago. All
// times are unscaled, so stopping game time does not stretch the waits. The first interstitial has
// no gap to respect.
bool DesktopHost::InterstitialAllowed() const {
  const double now = engine_->time().unscaledTimeSinceStart();
  if (IsShown(HostPanel::Reward)) return false;
  if (const RewardedPlaceholder* player = reward_.get())
    if (const std::optional<double> answered = player->answeredAt();
        answered && now - *answered < kQuietAfterRewardSeconds)
      return false;
  return !lastInterstitialAt_ || now - *lastInterstitialAt_ >= kInterstitialGapSeconds;
}

// Null for a value outside the panel range and for a panel that has not been built, so callers
// check the result.
SceneObject* DesktopHost::PanelObject(HostPanel panel) const {
  const std::size_t i = static_cast<std::size_t>(panel);
  return i < kHostPanelCount ? panels_[i].get() : nullptr;
}

// Asks for the state in the hierarchy: a panel that is active itself still counts as hidden if a
// parent is inactive.
bool DesktopHost::IsShown(HostPanel panel) const {
  const SceneObject* object = PanelObject(panel);
  return object && object->activeInHierarchy();
}

void DesktopHost::Show(HostPanel panel, bool shown) {
  if (SceneObject* object = PanelObject(panel)) object->SetActive(shown);
}

// Request and ban are kept apart. A banner asked for while disabled stays hidden, but the request
// is remembered and EnableShowBanner brings it up.
void DesktopHost::RefreshBanner() { Show(HostPanel::Banner, bannerRequested_ && !bannerDisabled_); }

// Prefers the game's own privacy panel; the host's notice appears only when there is no such
// module or it has no panel.
void DesktopHost::ShowPrivacy() {
  publisher::ExtraInfoModule* module = publisher::ExtraInfoModule::Instance(*engine_);
  if (module && module->extraInfoPanel()) {
    module->ShowExtraInfoPanel();
    return;
  }
  Show(HostPanel::PrivacyMissing, true);
}

// While a countdown runs, another request joins it, and rewardSeconds_ is then not looked at.
void DesktopHost::StartReward() {
  Show(HostPanel::Reward, true);
  if (RewardedPlaceholder* player = reward_.get()) player->Begin(rewardSeconds_);
}

// An empty rank column stands for "no scores", because BoardText writes at least a title line
// there for every board it includes. The notice takes the place of the ranks while the other two
// columns are emptied.
void DesktopHost::ShowLeaderboard(const BoardColumns& board) {
  const bool none = board.rank.empty();
  if (platform::Label* label = leaderboardText_.get())
    label->text = none && engine_ ? platform::Say(*engine_, "还没有成绩") : board.rank;
  if (platform::Label* label = leaderboardNames_.get()) label->text = board.name;
  if (platform::Label* label = leaderboardScores_.get()) label->text = board.score;
  Show(HostPanel::Leaderboard, true);
}

// An empty function hides the speaker. The speaker is made in Build, so a call has to follow
// Attach to make it appear.
void DesktopHost::SetSoundSwitch(std::function<void()> toggle) {
  soundToggle_ = std::move(toggle);
  if (SceneObject* speaker = soundSwitch_.get()) speaker->SetActive(static_cast<bool>(soundToggle_));
}

// Changes the icon only; the host keeps no muted state, so the caller has to report each change.
void DesktopHost::ShowSound(bool muted) {
  if (SceneObject* speaker = soundSwitch_.get())
    if (auto* image = speaker->Get<platform::Image>()) image->sprite = muted ? "icon_mute" : "icon_sound";
}

void DesktopHost::SetBoardTitle(std::string id, std::string title) { boardTitles_[std::move(id)] = std::move(title); }

// An id without a title is shown as it is. A known title is looked up in the player's language on
// each call, not when it was set.
std::string DesktopHost::BoardTitle(std::string_view id) const {
  const auto it = boardTitles_.find(id);
  if (it == boardTitles_.end()) return std::string(id);
  return engine_ ? platform::Say(*engine_, it->second) : it->second;
}

// Goes through the children from last to first, which is from the top of the drawing order down,
// so a rewarded video closes before an ad beneath it. The banner and the native strip are passed
// over, as they do not cover the game. False means there was no modal to close.
bool DesktopHost::CloseTopmostModal() {
  if (!root_) return false;
  const auto& children = root_->children();
  for (auto it = children.rbegin(); it != children.rend(); ++it) {
    if (!(*it)->activeSelf() || *it == PanelObject(HostPanel::Banner) || *it == PanelObject(HostPanel::Native))
      continue;
    // An active child that is not a filed panel, such as the sound switch, matches nothing here
    // and the search moves on to the next child.
    for (std::size_t i = 0; i < kHostPanelCount; ++i) {
      if (panels_[i].get() != *it) continue;
      // The click has to come along with the hiding: for the rewarded panel it is what answers the
      // open requests as skipped. Hiding afterwards makes sure the panel is gone whatever the
      // click did.
      if (platform::Button* closer = closers_[i].get()) closer->Click();
      Hide(panels_[i]);
      return true;
    }
  }
  return false;
}

// 0 becomes 0.5 and 1000 becomes 600; infinity and NaN give the default, since clamping cannot put
// NaN in range. A countdown already running keeps its length.
void DesktopHost::SetRewardSeconds(double seconds) {
  rewardSeconds_ = std::isfinite(seconds) ? std::clamp(seconds, kMinRewardSeconds, kMaxRewardSeconds)
                                          : kDefaultRewardSeconds;
}

double DesktopHost::rewardSecondsLeft() const {
  const RewardedPlaceholder* player = reward_.get();
  return player && IsShown(HostPanel::Reward) ? player->secondsLeft() : 0.0;
}

// ---------------------------------------------------------------- pointer

bool DesktopHost::OnHostPanel(const SceneObject& object) const {
  const SceneObject* at = &object;
  while (at->parent()) at = at->parent();
  return root_ && at == root_.get();
}

// The nearest button on the way up decides. If it is not live or not interactable the answer is
// null, and buttons further up are not tried.
platform::Button* DesktopHost::ButtonAt(glm::vec2 pixel) const {
  const platform::UiSystem* ui = engine_ ? engine_->FindSystem<platform::UiSystem>() : nullptr;
  if (!ui) return nullptr;
  // As UiSystem does: a press on a control's caption belongs to the control.
  for (SceneObject* at = ui->HitTest(pixel).get(); at; at = at->parent())
    if (platform::Button* button = at->Get<platform::Button>())
      return button->isLive() && button->interactable ? button : nullptr;
  return nullptr;
}

// True means the host owns the press, even where there is no button: a press on the banner's strip
// or behind the rewarded card is taken and does nothing. The old press is cleared first, so a miss
// leaves no state behind.
bool DesktopHost::PointerDown(glm::vec2 pixel) {
  pressOwned_ = false;
  pressFinger_.reset();
  pressedButton_.reset();
  // Shown host panels carry live buttons, which make the interface system.
  const platform::UiSystem* ui = engine_ ? engine_->FindSystem<platform::UiSystem>() : nullptr;
  if (!ui) return false;
  const Ref<SceneObject> hit = ui->HitTest(pixel);
  if (!hit || !OnHostPanel(*hit)) return false;
  pressOwned_ = true;
  pressedButton_ = Ref<platform::Button>(ButtonAt(pixel));
  return true;
}

bool DesktopHost::PointerUp(glm::vec2 pixel) {
  if (!pressOwned_) return false;
  pressOwned_ = false;
  pressFinger_.reset();
  // Taken out of the member before the click, so the handler runs with the press already finished.
  platform::Button* held = std::exchange(pressedButton_, {}).get();
  // Clicks only if the release lands on the button that was pressed and it can still be used;
  // sliding off before letting go cancels the click, yet the release is still taken.
  if (held && held == ButtonAt(pixel)) held->Click();
  return true;
}

// Returns true for events the host has used up. A press belongs to one pointer, the mouse or a
// single finger, and only that pointer's moves and release are taken, so a press that began
// outside the panels is left alone to its end.
bool DesktopHost::TakesPointerEvent(const SDL_Event& event, const platform::desktop::WindowMetrics& metrics) {
  using platform::desktop::InputMapper;
  const auto mousePixel = [&](int x, int y) {
    return InputMapper::ToScreenPixel({static_cast<float>(x), static_cast<float>(y)}, metrics);
  };
  const auto fingerPixel = [&] { return InputMapper::FingerToScreenPixel({event.tfinger.x, event.tfinger.y}, metrics); };
  // An owned press without a finger id is the mouse's.
  const bool ownedByMouse = pressOwned_ && !pressFinger_;
  const auto ownedByThisFinger = [&] {
    return pressOwned_ && pressFinger_ && *pressFinger_ == static_cast<std::int64_t>(event.tfinger.fingerId);
  };
  switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
      // Touches come as finger events too; their mouse copies are left alone.
      if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) return false;
      return PointerDown(mousePixel(event.button.x, event.button.y));
    case SDL_MOUSEMOTION:
      // Moves are taken without being acted on; the button is compared again at the release.
      return event.motion.which != SDL_TOUCH_MOUSEID && ownedByMouse;
    case SDL_MOUSEBUTTONUP:
      if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT || !ownedByMouse)
        return false;
      return PointerUp(mousePixel(event.button.x, event.button.y));
    case SDL_FINGERDOWN:
      if (pressOwned_) return true;  // other fingers wait while a panel holds the press
      if (!PointerDown(fingerPixel())) return false;
      // Set only after PointerDown, which clears the finger as its first step; the other way round
      // the press would pass for the mouse's.
      pressFinger_ = static_cast<std::int64_t>(event.tfinger.fingerId);
      return true;
    case SDL_FINGERMOTION:
      return ownedByThisFinger();
    case SDL_FINGERUP:
      // The ownership test runs first, so lifting another finger does not end the press.
      return ownedByThisFinger() && PointerUp(fingerPixel());
    case SDL_KEYDOWN:
      // The back key leaves the ad, as on a phone, rather than the game.
      if (event.key.keysym.sym != SDLK_ESCAPE && event.key.keysym.sym != SDLK_AC_BACK) return false;
      // Key repeats close nothing, so holding the key takes away one panel and not the whole
      // stack.
      return event.key.repeat ? false : CloseTopmostModal();
    default:
      return false;
  }
}

// ---------------------------------------------------------------- social service

void DesktopSocialService::ReportScore(long long score, std::string_view leaderboardId,
                                       std::function<void(bool)> done) {
  local_.ReportScore(score, leaderboardId, nullptr);  // for its record of requests
  // A score without a board id is not stored, and done is told false. True means the report had a
  // board, not that the score made the list.
  const bool kept = !leaderboardId.empty();
  if (kept) {
    platform::PreferenceStore& prefs = engine_->prefs();
    std::vector<long long> scores = BestScores(prefs, leaderboardId);
    // Added at the end, then sorted and cut, so a score below a full board drops out again. The
    // same score reported twice takes two places.
    scores.push_back(score);
    std::sort(scores.begin(), scores.end(), std::greater<>());
    if (scores.size() > kBoardSize) scores.resize(kBoardSize);
    std::string stored;
    // Writes the form that ParseBoard reads: 50, 30 and 30 become "50,30,30", with no comma at
    // either end.
    for (std::size_t i = 0; i < scores.size(); ++i) stored += (i ? "," : "") + std::to_string(scores[i]);
    prefs.SetString(BoardKey(leaderboardId), stored);
    engine_->SavePrefs().IgnoreError();  // reported there; the board stays in memory for this run
  }
  if (done) done(kept);
}

// The request is recorded by the local service, then the boards are read afresh from the store, so
// scores reported since the last showing are included.
void DesktopSocialService::ShowLeaderboard() {
  local_.ShowLeaderboard();
  host_->ShowLeaderboard(BoardText(
      engine_->prefs(), [this](std::string_view id) { return host_->BoardTitle(id); }, platform::Say(*engine_, "我")));
}

// A missing or unreadable board comes back as an empty list if the store gives no numbers for its
// key.
std::vector<long long> DesktopSocialService::BestScores(const platform::PreferenceStore& prefs,
                                                        std::string_view leaderboardId) {
  return ParseBoard(prefs.GetString(BoardKey(leaderboardId)));
}

// Builds three texts with the same number of lines, so that labels side by side form a table. A
// board titled T with scores 50 and 30 gives ranks "T\n1.\n2.", names that are blank on the first
// line and then the player twice, and scores that are blank, then 50, then 30. Boards follow the
// order of the store's entries.
DesktopHost::BoardColumns DesktopSocialService::BoardText(const platform::PreferenceStore& prefs,
                                                          const std::function<std::string(std::string_view)>& titleOf,
                                                          std::string_view player) {
  DesktopHost::BoardColumns c;
  // Adds to all three columns at once, empty parts included; a line added to one column alone
  // would shift everything below it.
  const auto line = [&c](std::string rank, std::string_view name, std::string score) {
    c.rank += rank + "\n";
    c.name += std::string(name) + "\n";
    c.score += score + "\n";
  };
  for (const auto& [key, value] : prefs.Entries()) {
    if (!key.starts_with(kBoardKeyPrefix) || value.type != platform::PrefType::String) continue;
    const std::string_view id = std::string_view(key).substr(kBoardKeyPrefix.size());
    const std::vector<long long> scores = ParseBoard(value.s);
    // A key with no id after the prefix, or a board with no readable score, is left out before its
    // title is written.
    if (id.empty() || scores.empty()) continue;
    // A blank line between boards; the first board has none above it.
    if (!c.rank.empty()) line("", "", "");
    line(titleOf ? titleOf(id) : std::string(id), "", "");
    for (std::size_t i = 0; i < scores.size(); ++i)
      line(std::to_string(i + 1) + ".", player, std::to_string(scores[i]));
  }
  // Removes the newline after the last line. With no boards the columns are empty and must be
  // skipped, as pop_back needs at least one character.
  for (std::string* column : {&c.rank, &c.name, &c.score})
    if (!column->empty()) column->pop_back();
  return c;
}

}  // namespace desktop_app
