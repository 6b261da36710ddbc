// The practice rules, as tables: the speed ladder, the loop's key and its
// hold, the trainer, the frame step, and when a lesson resumes or counts as
// watched.
#include "core/practice.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "core/practice_page.h"
#include "core/practice_session.h"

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

namespace corvanta::practice {
namespace {

// The session as the keys and the page's reports drive it.
TEST(PracticeSessionTest, KeysChangeTheLessonsPracticeAndSayWhatThePageDoes) {
  Session session;
  const VideoReport playing{.position = 12, .duration = 100, .paused = false};
  const VideoReport paused{.position = 12, .duration = 100, .paused = true};
  EXPECT_EQ(session.Press(Key::kSlower, playing), (Command{.speed = 95}));
  EXPECT_EQ(session.Press(Key::kFaster, playing), (Command{.speed = 100}));
  session.Press(Key::kSlower, playing);
  EXPECT_EQ(session.Press(Key::kNormalSpeed, playing), (Command{.speed = 100}));
  EXPECT_EQ(session.Press(Key::kLoop, playing), (Command{.loop = Loop{.start = 12.0}}));
  EXPECT_EQ(session.Press(Key::kLoop, {.position = 20, .paused = false}),
            (Command{.loop = Loop{.start = 12.0, .end = 20.0}, .seekTo = 12.0}));
  EXPECT_EQ(session.Press(Key::kMirror, playing), (Command{.mirrored = true}));
  EXPECT_EQ(session.Press(Key::kFrameForward, playing), Command{}) << "only while paused";
  EXPECT_EQ(session.Press(Key::kFrameBack, paused), (Command{.seekBy = -1.0 / 30}));
  EXPECT_EQ(session.Press(Key::kPlayPause, paused), (Command{.play = true}));
  EXPECT_EQ(session.Press(Key::kPlayPause, playing), (Command{.play = false}));
  EXPECT_EQ(session.Progress().loop, (Loop{.start = 12.0, .end = 20.0}));
  EXPECT_TRUE(session.Progress().mirrored);
  EXPECT_EQ(session.Press(Key::kLoop, playing), (Command{.loop = Loop{}})) << "cleared";
}

TEST(PracticeSessionTest, TheTrainerRaisesTheSpeedAtEachPass) {
  Session session({.speed = 85});
  EXPECT_EQ(session.PassCompleted(), Command{}) << "the trainer is off";
  session.Press(Key::kTrainer, {});
  std::vector<int> speeds;
  for (int pass = 0; pass < 5; ++pass) {
    if (const Command c = session.PassCompleted(); c.speed) speeds.push_back(*c.speed);
  }
  EXPECT_EQ(speeds, (std::vector<int>{90, 95, 100}));
}

TEST(PracticeSessionTest, ALessonPicksUpWhereItWasLeftAndIsMarkedWatched) {
  const Command fresh = Session().Restore();
  EXPECT_FALSE(fresh.seekTo);
  EXPECT_TRUE(fresh.note.empty());
  const Command resumed =
      Session({.position = 65.5, .duration = 300, .speed = 75, .mirrored = true}).Restore();
  EXPECT_EQ(resumed.seekTo, 65.5);
  EXPECT_EQ(resumed.speed, 75);
  EXPECT_EQ(resumed.mirrored, true);
  EXPECT_EQ(resumed.note, "Continuing from 1:05: press 0 to start from the beginning");
  EXPECT_FALSE(Session({.position = 290, .duration = 300}).Restore().seekTo) << "the last 5 %";

  Session session;
  EXPECT_EQ(session.Report({.position = 50, .duration = 100}), Command{});
  EXPECT_EQ(session.Report({.position = 91, .duration = 100}), (Command{.watched = true}));
  EXPECT_EQ(session.Report({.position = 95, .duration = 100}), Command{}) << "told once";
  EXPECT_EQ(session.Progress().position, 95);
  EXPECT_EQ(session.Progress().duration, 100);
  EXPECT_EQ(session.Press(Key::kWatched, {}), (Command{.watched = false}))
      << "the student's toggle";
  EXPECT_EQ(session.Press(Key::kFromTheStart, {}), (Command{.seekTo = 0.0}));
}

TEST(PracticeSessionTest, KeysAndClocks) {
  const struct {
    char c;
    std::optional<Key> key;
  } keys[] = {{'[', Key::kSlower},       {']', Key::kFaster},       {'\b', Key::kNormalSpeed},
              {'l', Key::kLoop},         {'t', Key::kTrainer},      {'h', Key::kMirror},
              {',', Key::kFrameBack},    {'.', Key::kFrameForward}, {'k', Key::kPlayPause},
              {'0', Key::kFromTheStart}, {'w', Key::kWatched},      {'x', std::nullopt},
              {'L', std::nullopt}};
  for (const auto& k : keys) EXPECT_EQ(KeyOf(k.c), k.key) << k.c;
  EXPECT_EQ(Clock(0), "0:00");
  EXPECT_EQ(Clock(65.9), "1:05");
  EXPECT_EQ(Clock(3723), "1:02:03");
  EXPECT_EQ(Clock(-3), "0:00");
}

}  // namespace
}  // namespace corvanta::practice

namespace corvanta::practice {
namespace {

// The page's reports as they come: one message, or the queue that waited.
TEST(PracticePageTest, ReportsAndQueuesAreReadAsTheScriptWritesThem) {
  const auto key = ReadPageEvent(
      R"({"kind":"key","key":"\b","position":12.5,"duration":null,"paused":true,"ended":false})");
  ASSERT_TRUE(key);
  EXPECT_EQ(key->key, Key::kNormalSpeed);
  EXPECT_EQ(key->video.position, 12.5);
  EXPECT_FALSE(key->video.duration);
  EXPECT_TRUE(key->video.paused);
  EXPECT_FALSE(ReadPageEvent(R"({"kind":"key","key":"x"})"));
  EXPECT_FALSE(ReadPageEvent(R"({"kind":"pass"} trailing)"));

  const struct {
    const char* json;
    std::vector<std::string> events;
  } queues[] = {
      {"[]", {}},
      {R"([ "{\"kind\":\"pass\"}" , "{\"kind\":\"key\",\"key\":\"\\b\"}" ])",
       {R"({"kind":"pass"})", "{\"kind\":\"key\",\"key\":\"\\b\"}"}},
      {"not a queue", {}},
      {R"(["unfinished)", {}},
  };
  for (const auto& q : queues) EXPECT_EQ(ReadQueuedEvents(q.json), q.events) << q.json;
}

}  // namespace
}  // namespace corvanta::practice
