/*
 * Checks a log that stores lines until TakeLines removes them and passes each accepted line to an
 * optional echo function. Disabling stops both at once, while an empty echo stops just the
 * echoing. Storage is bounded: old lines are dropped and counted when nobody takes them.
 */
#include "platform/core/log.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace platform {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

TEST(LogTest, KeepsAndEchoesLinesInOrderUntilTaken) {
  Log log;
  std::vector<std::string> echoed;
  log.SetEcho([&](const std::string& line) { echoed.push_back(line); });
  EXPECT_TRUE(log.Enabled());

  log.Debug("feed");
  log.Debug("sleep");
  EXPECT_THAT(log.Lines(), ElementsAre("feed", "sleep"));
  EXPECT_THAT(log.TakeLines(), ElementsAre("feed", "sleep"));
  EXPECT_THAT(log.Lines(), IsEmpty());

  log.Debug("bath");
  EXPECT_THAT(log.TakeLines(), ElementsAre("bath"));
  EXPECT_THAT(log.TakeLines(), IsEmpty());
  // The echo got each line once as it was logged; taking lines neither repeats nor removes them
  // there.
  EXPECT_THAT(echoed, ElementsAre("feed", "sleep", "bath"));
}

TEST(LogTest, DisabledDropsLinesEntirely) {
  Log log;
  int echoes = 0;
  log.SetEcho([&](const std::string&) { ++echoes; });
  log.Debug("before");
  log.SetEnabled(false);
  EXPECT_FALSE(log.Enabled());
  log.Debug("while off");
  log.SetEnabled(true);
  log.Debug("after");
  EXPECT_THAT(log.TakeLines(), ElementsAre("before", "after"));
  EXPECT_EQ(echoes, 2);
}

TEST(LogTest, EmptyEchoTurnsEchoingOff) {
  Log log;
  int echoes = 0;
  log.SetEcho([&](const std::string&) { ++echoes; });
  log.SetEcho(nullptr);
  log.Debug("quiet");
  EXPECT_EQ(echoes, 0);
  EXPECT_THAT(log.Lines(), ElementsAre("quiet"));
}

TEST(LogTest, KeepsOnlyTheNewestLinesWhenNobodyTakes) {
  Log log;
  // Three times the limit forces repeated discarding, and the extra 17 lines carry the count past
  // an exact multiple.
  const std::size_t total = Log::kMaxLines * 3 + 17;
  for (std::size_t i = 0; i < total; ++i) log.Debug(std::to_string(i));

  const std::vector<std::string>& lines = log.Lines();
  ASSERT_LE(lines.size(), Log::kMaxLines);
  // Lines are dropped in batches, so the kept count may lie below the limit by up to one batch.
  ASSERT_GE(lines.size(), Log::kMaxLines - Log::kDiscardBatch);
  EXPECT_EQ(lines.back(), std::to_string(total - 1));
  // What is kept is the unbroken tail, and the count of the rest adds up.
  const std::size_t first = total - lines.size();
  // Lines are numbered from 0, so with 317 logged and 90 kept, the oldest kept would be "227" and
  // 227 would be discarded.
  EXPECT_EQ(lines.front(), std::to_string(first));
  EXPECT_EQ(log.DiscardedLines(), first);

  log.TakeLines();
  EXPECT_EQ(log.DiscardedLines(), 0u);
}

}  // namespace
}  // namespace platform
