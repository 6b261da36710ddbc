#include "core/pacing.h"

#include <gtest/gtest.h>

#include <optional>
#include <utility>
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

// The window's side of the pacer: one timer, started when the pacer asks,
// that sends when it runs out.
struct PacedWindow {
  PagePacer pacer;
  Clock::time_point timer{};
  bool timerRunning = false;
  std::vector<std::pair<milliseconds, int>> sent;

  void Send(Clock::time_point now) {
    timerRunning = false;
    const int row = pacer.Send(now);
    if (row >= 0)
      sent.emplace_back(std::chrono::duration_cast<milliseconds>(now - Clock::time_point{}), row);
  }
  void RunTimerUntil(Clock::time_point now) {
    if (timerRunning && timer <= now) Send(timer);
  }
  void Choose(Clock::time_point now, int row) {
    RunTimerUntil(now);
    const PagePacer::Answer answer = pacer.Choose(row, now);
    if (answer.step == PagePacer::Step::kSendNow) {
      Send(now);
    } else if (answer.step == PagePacer::Step::kStartTimer) {
      EXPECT_FALSE(timerRunning) << "a second timer while one runs";
      EXPECT_GT(answer.wait, milliseconds(0));
      timer = now + answer.wait;
      timerRunning = true;
    }
  }
};

// A held arrow key, thirty rows a second: the first choice goes at once,
// then a page each pace, ending on the last row chosen.
TEST(PacingTest, AHeldKeySendsAtAPaceAndEndsOnTheLastRow) {
  const Clock::time_point t0{};
  PacedWindow window;
  for (int row = 1; row <= 30; ++row) window.Choose(t0 + milliseconds(33 * row), row);
  window.RunTimerUntil(t0 + milliseconds(5000));
  const auto& sent = window.sent;

  ASSERT_FALSE(sent.empty());
  EXPECT_EQ(sent.front(), (std::pair{milliseconds(33), 1})) << "the first choice goes at once";
  for (std::size_t i = 1; i < sent.size(); ++i) {
    EXPECT_GE(sent[i].first - sent[i - 1].first, kPagePace) << i;
  }
  EXPECT_EQ(sent.back().second, 30) << "the views end on the last row chosen";
  EXPECT_LE(sent.back().first, milliseconds(33 * 30) + kPagePace);
  EXPECT_LE(sent.size(), 11u) << "a page each pace, not one each row";

  // A choice after a quiet moment goes at once again.
  window.Choose(t0 + milliseconds(6000), 31);
  EXPECT_EQ(sent.back(), (std::pair{milliseconds(6000), 31}));
}

// Nothing chosen yet: the timer running out sends nothing.
TEST(PacingTest, NothingIsSentBeforeAChoice) {
  PacedWindow window;
  window.Send(Clock::time_point{} + milliseconds(10));
  EXPECT_TRUE(window.sent.empty());
}

}  // namespace
}  // namespace corvanta
