// The social service: the local service's record and scripted answers, and
// the hub that holds the current service.
#include "platform/host/social.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace platform {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Collects the answers a caller received.
struct Answers {
  // One entry for each answer, in order of arrival, so a test can check count, order and result in
  // a single match.
  std::vector<bool> got;
  std::function<void(bool)> Callback() {
    // The lambda holds a pointer to this object, so an Answers must stay where it is until the
    // last answer has come in.
    return [this](bool ok) { got.push_back(ok); };
  }
};

TEST(LocalSocialServiceTest, RecordsEveryRequestInOrderWithItsArguments) {
  LocalSocialService social;
  Answers answers;
  social.SignIn(answers.Callback());
  social.ReportProgress("first_flight", 37.5, answers.Callback());
  social.ReportScore(12, "velmarook.rank", answers.Callback());
  social.ShowAchievements();
  social.ShowLeaderboard();
  // TakeCalls hands over the record and leaves it empty, as the next check shows. Numbers are
  // recorded as text: 37.5 becomes "37.5" and the score 12 becomes "12".
  EXPECT_THAT(social.TakeCalls(),
              ElementsAre(SocialCall{"SignIn", {}}, SocialCall{"ReportProgress", {"first_flight", "37.5"}},
                          SocialCall{"ReportScore", {"12", "velmarook.rank"}}, SocialCall{"ShowAchievements", {}},
                          SocialCall{"ShowLeaderboard", {}}));
  EXPECT_THAT(social.Calls(), IsEmpty());
  // Five requests give three answers, because the two Show calls take no callback.
  EXPECT_THAT(answers.got, ElementsAre(true, true, true));
  EXPECT_EQ(social.ProgressOf("first_flight"), 37.5);
}

TEST(LocalSocialServiceTest, RefusedSignInLeavesReportsFailing) {
  LocalSocialService social;
  Answers answers;
  // The scripted result has to be set before SignIn, which answers with it at once while answers
  // are not held.
  social.SetSignInResult(false);
  social.SignIn(answers.Callback());
  EXPECT_FALSE(social.isSignedIn());
  social.ReportScore(40, "velmarook.rank", answers.Callback());
  social.ReportProgress("first_flight", 100.0, answers.Callback());
  EXPECT_THAT(answers.got, ElementsAre(false, false, false));
  EXPECT_EQ(social.BestScoreOf("velmarook.rank"), 0) << "a failed report is not kept";

  social.SetSignInResult(true);
  // Calling an empty std::function throws, so the service has to check for one before it answers.
  social.SignIn({});  // no callback is fine
  EXPECT_TRUE(social.isSignedIn());
}

TEST(LocalSocialServiceTest, BadReportsFailAndTheBestScoreIsKept) {
  LocalSocialService social;
  social.SignIn({});
  Answers answers;
  social.ReportScore(30, "", answers.Callback());
  social.ReportProgress("", 10.0, answers.Callback());
  social.ReportProgress("first_flight", std::nan(""), answers.Callback());
  EXPECT_THAT(answers.got, ElementsAre(false, false, false));

  // The higher score wins whatever the order: 30 followed by 12 still reads 30.
  social.ReportScore(30, "velmarook.rank", {});
  social.ReportScore(12, "velmarook.rank", {});
  EXPECT_EQ(social.BestScoreOf("velmarook.rank"), 30);
}

TEST(LocalSocialServiceTest, HeldAnswersArriveWhenDelivered) {
  LocalSocialService social;
  social.answersHeld = true;
  Answers answers;
  // The report is asked while this answer is being delivered, so the service gains a waiting
  // answer in the middle of its own delivery.
  social.SignIn([&](bool ok) {
    answers.got.push_back(ok);
    social.ReportScore(5, "velmarook.rank", answers.Callback());  // asked from inside an answer
  });
  EXPECT_THAT(answers.got, IsEmpty());
  // The result is the number of answers delivered. It would be 2 here if the report asked during
  // delivery were answered in the same pass.
  EXPECT_EQ(social.DeliverAnswers(), 1);
  EXPECT_THAT(answers.got, ElementsAre(true)) << "the report asked during delivery waits";
  EXPECT_EQ(social.DeliverAnswers(), 1);
  EXPECT_THAT(answers.got, ElementsAre(true, true));
}

// A stand-in for a platform's own service.
class OtherService final : public SocialService {
 public:
  void SignIn(std::function<void(bool)> done) override { done(false); }
  bool isSignedIn() const override { return false; }
  void ReportProgress(std::string_view, double, std::function<void(bool)>) override {}
  void ReportScore(long long, std::string_view, std::function<void(bool)>) override {}
  void ShowAchievements() override {}
  void ShowLeaderboard() override {}
};

TEST(SocialHubTest, HoldsTheLocalServiceUntilAnotherIsInstalled) {
  Engine engine;
  SocialHub& hub = engine.Use<SocialHub>();
  ASSERT_NE(hub.local(), nullptr);
  // The sign-in marks this instance, so the checks below can tell it from a service installed
  // later.
  hub.service().SignIn({});
  EXPECT_TRUE(engine.Use<SocialHub>().service().isSignedIn()) << "one hub per engine";

  hub.SetService(std::make_unique<OtherService>());
  EXPECT_EQ(hub.local(), nullptr);
  EXPECT_FALSE(hub.service().isSignedIn());

  // Null does not leave the hub empty: a new local service takes over, and the earlier sign-in is
  // gone with the old one.
  hub.SetService(nullptr);
  ASSERT_NE(hub.local(), nullptr);
  EXPECT_FALSE(hub.service().isSignedIn()) << "a fresh local service";
}

}  // namespace
}  // namespace platform
