#include "core/pacing.h"

#include <gtest/gtest.h>

#include <vector>

namespace corvanta {
namespace {

using std::chrono::milliseconds;
using Clock = std::chrono::steady_clock;

TEST(PacingTest, PageDelay) {
  const Clock::time_point t0{};
  const struct {
    std::optional<Clock::time_point> lastSent;
    Clock::time_point now;
    milliseconds expected;
  } cases[] = {
      {std::nullopt, t0, milliseconds(0)},                           // the first choice
      {t0, t0 + milliseconds(100), milliseconds(0)},                 // a pace after the last
      {t0, t0 + milliseconds(5000), milliseconds(0)},                // after a pause
      {t0, t0, milliseconds(100)},                                   // at the same moment
      {t0, t0 + milliseconds(33), milliseconds(67)},                 // a key repeat later
      {t0, t0 + std::chrono::microseconds(99500), milliseconds(1)},  // never 0 too soon
      {t0 + milliseconds(50), t0, milliseconds(0)},                  // a clock that went back
  };
  for (const auto& c : cases) {
    EXPECT_EQ(PageDelay(c.now, c.lastSent), c.expected)
        << (c.now - t0).count() << " " << (c.lastSent ? (*c.lastSent - t0).count() : -1);
  }
}

// A held arrow key, thirty rows a second, through the rule as the main
// window applies it: send at once, or once the wait is over, whatever is
// chosen then.
TEST(PacingTest, AHeldKeySendsAtAPaceAndEndsOnTheLastRow) {
  const Clock::time_point t0{};
  std::optional<Clock::time_point> lastSent;
  std::optional<Clock::time_point> timer;
  int selected = 0;
  std::vector<std::pair<milliseconds, int>> sent;
  auto send = [&](Clock::time_point now) {
    timer.reset();
    lastSent = now;
    sent.emplace_back(std::chrono::duration_cast<milliseconds>(now - t0), selected);
  };
  auto runTimerUntil = [&](Clock::time_point now) {
    if (timer && *timer <= now) send(*timer);
  };
  auto choose = [&](Clock::time_point now, int row) {
    runTimerUntil(now);
    selected = row;
    const milliseconds wait = PageDelay(now, lastSent);
    if (wait.count() == 0) {
      send(now);
    } else if (!timer) {
      timer = now + wait;
    }
  };
  for (int row = 1; row <= 30; ++row) choose(t0 + milliseconds(33 * row), row);
  runTimerUntil(t0 + milliseconds(5000));

  ASSERT_FALSE(sent.empty());
  EXPECT_EQ(sent.front(), (std::pair{milliseconds(33), 1})) << "the first choice goes at once";
  for (std::size_t i = 1; i < sent.size(); ++i) {
    EXPECT_GE(sent[i].first - sent[i - 1].first, kPagePace) << i;
  }
  EXPECT_EQ(sent.back().second, 30) << "the views end on the last row chosen";
  EXPECT_LE(sent.back().first, milliseconds(33 * 30) + kPagePace);
  EXPECT_LE(sent.size(), 11u) << "a page each pace, not one each row";

  // A choice after a quiet moment goes at once again.
  choose(t0 + milliseconds(6000), 31);
  EXPECT_EQ(sent.back(), (std::pair{milliseconds(6000), 31}));
}

}  // namespace
}  // namespace corvanta
