// The desktop social service: the best scores per leaderboard, kept in the
// preference store across runs, shown in the host's leaderboard panel.
#include <algorithm>
#include <filesystem>
#include <functional>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "desktop_app_fixture.h"
#include "platform/host/social.h"
#include "platform/store/sqlite_preference_store.h"
#include "temp_folder.h"

namespace desktop_app {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using testing::DesktopAppTest;

using testing::kBare;

// Feeds scores to the social service through ReportScore and reads them back three ways: as the
// list from BestScores, as the text columns from BoardText, and from the labels of the host's
// panel. The SQLite file in a temporary folder lets a second engine read what the first one wrote.
// The parameterised fixture further down plants raw strings under a board's key instead, to pin
// how stored text is parsed and how a new report merges with it.
class LeaderboardTest : public DesktopAppTest {
 protected:
  // Every call in a test opens the same file, so the engine holding the earlier store has to go
  // first. A failed open is recorded as a test failure and null is still returned.
  std::unique_ptr<platform::PreferenceStore> OpenStore() {
    std::ostringstream diagnostics;
    auto store = platform::SqlitePreferenceStore::Open(folder_ / "prefs.sqlite", diagnostics);
    EXPECT_NE(store, nullptr) << diagnostics.str();
    return store;
  }
  platform::SocialService& social() { return engine->Use<platform::SocialHub>().service(); }

  const test_support::TempFolder folder_{"babycare-leaderboard"};
};

TEST_F(LeaderboardTest, KeepsTheBestTenSortedAcrossAStoreReopenAndShowsThem) {
  Start({kBare}, OpenStore());
  ASSERT_NE(dynamic_cast<DesktopSocialService*>(&social()), nullptr) << "the desktop service is installed";
  int answeredTrue = 0;
  // Twelve scores for ten places: 3 and 1 drop off the end, while the repeated 75 keeps both its
  // places.
  for (long long score : {40, 5, 120, 75, 75, 3, 99, 18, 64, 250, 1, 87})
    social().ReportScore(score, "jumper", [&](bool ok) { answeredTrue += ok; });
  // A null callback is accepted. This second board gets no title later, so the panel heads it with
  // its id.
  social().ReportScore(7, "shooter", nullptr);
  EXPECT_EQ(answeredTrue, 12) << "no account is needed for a board on this device";
  engine.reset();  // no quit: the scores were flushed as they came

  Start({kBare}, OpenStore());
  EXPECT_THAT(DesktopSocialService::BestScores(engine->prefs(), "jumper"),
              ElementsAre(250, 120, 99, 87, 75, 75, 64, 40, 18, 5));
  host->SetBoardTitle("jumper", "Pillar jumper");  // the front-end names the game's boards
  social().ShowLeaderboard();
  Frames(1);
  ASSERT_TRUE(host->IsShown(HostPanel::Leaderboard));
  // Title, rank, player and score in columns of the same lines.
  const auto column = [&](const char* name) {
    return Child(HostPanel::Leaderboard, std::string("Card/") + name)->Get<platform::Label>()->text;
  };
  const std::string ranks = column("Body"), names = column("Names"), scores = column("Scores");
  EXPECT_THAT(ranks, HasSubstr("Pillar jumper\n1.\n2.\n"));
  EXPECT_THAT(ranks, HasSubstr("\n10.\n"));
  EXPECT_THAT(ranks, HasSubstr("shooter\n1."));
  // rfind from position 0 matches only at the very start. A plain find would also hit the tail of
  // "Pillar jumper".
  EXPECT_EQ(ranks.rfind("jumper\n", 0), std::string::npos) << "the id gives way to its title";
  EXPECT_THAT(scores, HasSubstr("\n250\n120\n99\n"));
  EXPECT_THAT(scores, ::testing::Not(HasSubstr("\n3\n")));
  EXPECT_THAT(names, HasSubstr("\n我\n我\n"));
  const auto lines = [](const std::string& t) { return std::count(t.begin(), t.end(), '\n'); };
  // The columns are separate labels, so a rank, its player and its score line up only while the
  // line counts agree.
  EXPECT_EQ(lines(ranks), lines(names)) << "the columns keep in step";
  EXPECT_EQ(lines(ranks), lines(scores));
  TapAt({640.0f, 360.0f});
  EXPECT_FALSE(host->IsShown(HostPanel::Leaderboard));
}

TEST_F(LeaderboardTest, AScoreWithoutABoardIdIsRefusedAndNotKept) {
  Start({kBare});
  // Starts as true so that the check fails if the callback is never called.
  bool answer = true;
  social().ReportScore(10, "", [&](bool ok) { answer = ok; });
  EXPECT_FALSE(answer);
  EXPECT_TRUE(DesktopSocialService::BoardText(engine->prefs(), nullptr, "me").rank.empty());
}

struct StoredCase {
  const char* stored;
  std::vector<long long> read;
};
// GoogleTest picks this up to show the stored string when a case fails.
void PrintTo(const StoredCase& c, std::ostream* out) { *out << '"' << c.stored << '"'; }

class StoredBoardTest : public DesktopAppTest, public ::testing::WithParamInterface<StoredCase> {};

TEST_P(StoredBoardTest, AStoredBoardKeepsWhatReadsAsScores) {
  Start({kBare});
  engine->prefs().SetString("Desktop_Leaderboard_soccer", GetParam().stored);
  EXPECT_EQ(DesktopSocialService::BestScores(engine->prefs(), "soccer"), GetParam().read);
  engine->Use<platform::SocialHub>().service().ReportScore(2, "soccer", nullptr);
  // The report must add to whatever was readable. With twelve stored scores the read gives 12 down
  // to 3, the added 2 is eleventh, and the resize drops it again.
  std::vector<long long> expected = GetParam().read;
  expected.push_back(2);
  std::sort(expected.begin(), expected.end(), std::greater<>());
  if (expected.size() > DesktopSocialService::kBoardSize) expected.resize(DesktopSocialService::kBoardSize);
  EXPECT_EQ(DesktopSocialService::BestScores(engine->prefs(), "soccer"), expected);
}

// Spaces around a number are accepted and negatives count. An empty piece, "x", "4.5" and a number
// too large for long long are each dropped whole, without losing their neighbours.
INSTANTIATE_TEST_SUITE_P(
    Values, StoredBoardTest,
    ::testing::Values(StoredCase{"", {}}, StoredCase{"9,4,1", {9, 4, 1}}, StoredCase{"1, 9 ,x,,4.5,-3", {9, 1, -3}},
                      StoredCase{"garbage", {}}, StoredCase{"99999999999999999999999,5", {5}},
                      StoredCase{"1,2,3,4,5,6,7,8,9,10,11,12", {12, 11, 10, 9, 8, 7, 6, 5, 4, 3}}));

TEST_F(LeaderboardTest, AStoredValueOfAnotherTypeReadsAsAnEmptyBoard) {
  Start({kBare});
  // As text, 12 would be a valid board of one score, so the empty result shows that the stored
  // type matters.
  engine->prefs().SetInt("Desktop_Leaderboard_minefield", 12);
  EXPECT_TRUE(DesktopSocialService::BestScores(engine->prefs(), "minefield").empty());
  EXPECT_TRUE(DesktopSocialService::BoardText(engine->prefs(), nullptr, "me").rank.empty());
}

}  // namespace
}  // namespace desktop_app
