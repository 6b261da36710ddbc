// The practice rules, as tables: the speed ladder, the loop's key and its
// hold, the trainer, the frame step, and when a lesson resumes or counts as
// watched.
#include "core/practice.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace corvanta::practice {
namespace {

TEST(PracticeTest, TheSpeedLadder) {
  const struct {
    int from, slower, faster, clamped;
  } cases[] = {
      {100, 95, 105, 100},  {25, 25, 30, 25},    {30, 25, 35, 30},     {200, 195, 200, 200},
      {195, 190, 200, 195}, {10, 25, 30, 25},    {500, 195, 200, 200}, {73, 70, 80, 75},
      {-40, 25, 30, 25},    {102, 95, 105, 100},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Slower(c.from), c.slower) << c.from;
    EXPECT_EQ(Faster(c.from), c.faster) << c.from;
    EXPECT_EQ(ClampSpeed(c.from), c.clamped) << c.from;
  }
  // Down from normal to the slowest in fifteen steps, and back up.
  int speed = kNormal;
  for (int i = 0; i < 15; ++i) speed = Slower(speed);
  EXPECT_EQ(speed, kSlowest);
  for (int i = 0; i < 40; ++i) speed = Faster(speed);
  EXPECT_EQ(speed, kFastest);
}

TEST(PracticeTest, TheLoopKeyMarksStartThenEndThenClears) {
  const Loop none;
  const struct {
    Loop before;
    double at;
    Loop after;
  } cases[] = {
      {none, 12.0, {.start = 12.0}},
      {{.start = 12.0}, 20.5, {.start = 12.0, .end = 20.5}},
      {{.start = 12.0}, 4.0, {.start = 4.0, .end = 12.0}},  // marked backwards
      {{.start = 12.0}, 12.1, {.start = 12.0}},             // no length: not taken
      {{.start = 12.0, .end = 20.5}, 15.0, none},           // the third press clears
      {none, 0.0, {.start = 0.0}},
  };
  for (const auto& c : cases) EXPECT_EQ(PressLoopKey(c.before, c.at), c.after) << c.at;
}

TEST(PracticeTest, TheLoopHoldsBetweenItsMarks) {
  const Loop loop{.start = 10.0, .end = 14.0};
  const struct {
    double at;
    std::optional<double> seekTo;
    bool pass;
  } cases[] = {
      {10.0, std::nullopt, false}, {12.0, std::nullopt, false}, {13.99, std::nullopt, false},
      {14.0, 10.0, true},          {14.2, 10.0, true},          {30.0, 10.0, true},
      {9.8, std::nullopt, false},  // within the tolerance before the start
      {3.0, 10.0, false},          // sought away before it: back in
  };
  for (const auto& c : cases) {
    const LoopStep step = HoldLoop(loop, c.at);
    EXPECT_EQ(step.seekTo, c.seekTo) << c.at;
    EXPECT_EQ(step.passCompleted, c.pass) << c.at;
  }
  EXPECT_FALSE(HoldLoop({.start = 10.0}, 30.0).seekTo) << "only a start marked: no loop";
}

TEST(PracticeTest, TheTrainerClimbsToNormalSpeedAPassAtATime) {
  int speed = 75;
  std::vector<int> climb;
  for (int pass = 0; pass < 8; ++pass) climb.push_back(speed = TrainerSpeedAfterPass(speed));
  EXPECT_EQ(climb, (std::vector<int>{80, 85, 90, 95, 100, 100, 100, 100}));
  EXPECT_EQ(TrainerSpeedAfterPass(150), 150) << "faster than normal is left alone";
}

TEST(PracticeTest, FrameStepsAndResumingAndWatching) {
  EXPECT_DOUBLE_EQ(FrameStep(std::nullopt), 1.0 / 30);
  EXPECT_DOUBLE_EQ(FrameStep(25.0), 0.04);
  EXPECT_DOUBLE_EQ(FrameStep(0.0), 1.0 / 30);
  EXPECT_DOUBLE_EQ(FrameStep(std::numeric_limits<double>::infinity()), 1.0 / 30);

  const double nan = std::nan("");
  const struct {
    double position;
    std::optional<double> duration;
    bool ended;
    bool resume, watched;
  } cases[] = {
      {0.0, 100.0, false, false, false}, {4.9, 100.0, false, false, false},
      {5.0, 100.0, false, true, false},  {60.0, 100.0, false, true, false},
      {89.9, 100.0, false, true, false}, {90.0, 100.0, false, true, true},
      {94.9, 100.0, false, true, true},  {95.0, 100.0, false, false, true},
      {100.0, 100.0, true, false, true}, {30.0, std::nullopt, false, true, false},
      {30.0, nan, false, true, false},   {2.0, 100.0, true, false, true},
      {nan, 100.0, false, false, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ShouldResume(c.position, c.duration), c.resume) << c.position;
    EXPECT_EQ(CountsAsWatched(c.position, c.duration, c.ended), c.watched) << c.position;
  }
}

}  // namespace
}  // namespace corvanta::practice
