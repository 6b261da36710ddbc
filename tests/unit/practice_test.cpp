// The practice room's plain parts, as tables: the rules (the speed ladder,
// the loop's key, the trainer, the frame step, when a lesson resumes or
// counts as watched), the key table and what it tells --help, the guides
// and the manual page, the session, and the page protocol.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <limits>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/file_url.h"
#include "core/json.h"
#include "core/video_path.h"
#include "platform/paths.h"
#include "practice/keys.h"
#include "practice/lesson_session.h"
#include "practice/protocol.h"
#include "practice/rules.h"
#include "practice/script.h"
#include "practice/texts.h"
#include "practice/video_file.h"

namespace corvanta::practice {
namespace {

// Speeds are whole numbers with 100 as normal, on a ladder from 25 to 200 in steps of 5. A value
// off the ladder is first brought to the nearest rung, and the step is taken from there: 73 counts
// as 75, so slower is 70 and faster 80; 500 counts as 200, so slower is 195.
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
  // Fifteen steps of 5 are exactly the 75 between 100 and 25, so a smaller step anywhere would
  // leave the speed above the slowest.
  for (int i = 0; i < 15; ++i) speed = Slower(speed);
  EXPECT_EQ(speed, kSlowest);
  // 35 steps lead from 25 to 200; the other five show that the top holds.
  for (int i = 0; i < 40; ++i) speed = Faster(speed);
  EXPECT_EQ(speed, kFastest);
}

// What a press does depends on the ends already set in the loop passed in. The two marks are put
// in order, so 12 and then 4 gives 4 to 12. A second mark only 0.1 after the first is ignored and
// the start goes on waiting, so a double press does not lose it. A start at 0.0 is a mark like any
// other.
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

TEST(PracticeTest, TheTrainerClimbsToNormalSpeedAPassAtATime) {
  int speed = 75;
  std::vector<int> climb;
  // The new speed is assigned and stored in one expression, so each pass starts from the result of
  // the one before. After 100 is reached, further passes change nothing.
  for (int pass = 0; pass < 8; ++pass) climb.push_back(speed = TrainerSpeedAfterPass(speed));
  EXPECT_EQ(climb, (std::vector<int>{80, 85, 90, 95, 100, 100, 100, 100}));
  EXPECT_EQ(TrainerSpeedAfterPass(150), 150) << "faster than normal is left alone";
}

// Sections keep their numbers; a new one takes the lowest free.
TEST(PracticeTest, SectionsAreNumberedOneToNine) {
  // The section helpers return a new list and leave their argument as it was, so a result must be
  // assigned to take effect.
  const Loop loop{.start = 2.0, .end = 5.0};
  Sections sections;
  EXPECT_EQ(NextSectionNumber(sections), 1);
  for (int n = 1; n <= kMostSections; ++n) {
    const std::optional<int> next = NextSectionNumber(sections);
    ASSERT_EQ(next, n);
    // Section n starts at n * 10, so a start tells later which section it belongs to: 50.0 is
    // number 5.
    sections = WithSection(sections, *next, {.start = n * 10.0, .end = n * 10.0 + 4});
  }
  EXPECT_FALSE(NextSectionNumber(sections)) << "nine are kept";
  sections = WithoutSection(sections, 4);
  sections = WithoutSection(sections, 2);
  EXPECT_EQ(sections.size(), 7u);
  EXPECT_EQ(SectionNumbered(sections, 5)->start, 50.0) << "the others keep their numbers";
  EXPECT_EQ(SectionNumbered(sections, 4), nullptr);
  EXPECT_EQ(NextSectionNumber(sections), 2) << "the lowest free";
  // The list is ordered by number, not by time or age: the refilled 2 goes between 1 and 3, at
  // index 1.
  sections = WithSection(sections, 2, loop);
  EXPECT_EQ(sections[1], (Section{.number = 2, .start = 2.0, .end = 5.0})) << "in order";
  // A section counts as looping when both ends of the loop equal its own. A loop without an end,
  // or with 5.5 for 5.0, matches none.
  EXPECT_EQ(LoopingSection(sections, loop)->number, 2);
  EXPECT_EQ(LoopingSection(sections, {.start = 2.0}), nullptr);
  EXPECT_EQ(LoopingSection(sections, {.start = 2.0, .end = 5.5}), nullptr);
  EXPECT_EQ(LoopOf(*SectionNumbered(sections, 9)), (Loop{.start = 90.0, .end = 94.0}));
  // Number 3 is in use here, and a loop without an end must not replace it: the list comes back
  // unchanged.
  EXPECT_EQ(WithSection(sections, 3, {.start = 1.0}), sections) << "no loop, no section";
  EXPECT_EQ(WithSection({}, 10, loop), Sections{}) << "no number beyond nine";
}

// Tempo from taps: the mean of the last run's gaps, heard at the speed and
// kept as at full speed; a long gap starts a new run, the last 8 taps count.
TEST(PracticeTest, TheTempoIsTheTapsAsAtFullSpeed) {
  const struct {
    const char* what;
    std::vector<double> taps;
    int speed;
    std::optional<int> tempo;
  } cases[] = {
      {"no tap", {}, 100, std::nullopt},
      {"one tap", {1000}, 100, std::nullopt},
      {"two taps", {1000, 1625}, 100, 96},
      {"four, unevenly", {0, 600, 1260, 1875}, 100, 96},
      {"at 75 %, 72 heard", {0, 833.3, 1666.7}, 75, 96},
      {"at 50 %, 60 heard", {0, 1000, 2000}, 50, 120},
      {"at 200 %", {0, 500}, 200, 60},
      {"a gap too long starts anew", {0, 400, 3000, 3500}, 100, 120},
      {"the last run has one tap", {0, 500, 3000}, 100, std::nullopt},
      {"taps out of order", {0, 500, 400}, 100, std::nullopt},
      {"the last 8 only", {0, 2000, 2500, 3000, 3500, 4000, 4500, 5000, 5500, 6000}, 100, 120},
      {"too slow: 2.0 s is 30", {0, 2000}, 100, 30},
      {"too slow at 200 %: 15", {0, 2000}, 200, std::nullopt},
      {"slow at 50 %", {0, 1500}, 50, 80},
      {"too fast", {0, 150}, 100, std::nullopt},
      {"300 at the most", {0, 200}, 100, 300},
      {"no time between", {100, 100}, 100, std::nullopt},
      {"not a number", {0, std::numeric_limits<double>::quiet_NaN()}, 100, std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(TempoFromTaps(c.taps, c.speed), c.tempo) << c.what;
  }
  EXPECT_DOUBLE_EQ(BeatSeconds(std::nullopt, 50), 1.0) << "no tempo: a click a second";
  EXPECT_DOUBLE_EQ(BeatSeconds(120, 100), 0.5);
  EXPECT_DOUBLE_EQ(BeatSeconds(120, 50), 1.0) << "the clicks follow the speed";
  EXPECT_DOUBLE_EQ(BeatSeconds(96, 80), 60.0 / 76.8);

  int beats = kDefaultBeats;
  std::vector<int> cycled;
  for (int press = 0; press < 5; ++press) cycled.push_back(beats = NextBeats(beats));
  EXPECT_EQ(cycled, (std::vector<int>{2, 3, 6, 4, 2}));
  EXPECT_EQ(ClampBeats(5), 4);
  EXPECT_EQ(ClampBeats(6), 6);
  EXPECT_EQ(ClampTempo(29), std::nullopt);
  EXPECT_EQ(ClampTempo(300), 300);
}

TEST(PracticeTest, ThePauseCyclesAndTheZoomSteps) {
  int pause = 0;
  std::vector<int> pauses;
  // The steps are 0, 1, 2 and 4, and then 0 again. Each press starts from the result of the last.
  for (int press = 0; press < 5; ++press) pauses.push_back(pause = NextPause(pause));
  EXPECT_EQ(pauses, (std::vector<int>{1, 2, 4, 0, 1}));
  // A value that is no step, such as 3, falls back to no pause and not to its nearest neighbour.
  EXPECT_EQ(ClampPause(3), 0);
  EXPECT_EQ(ClampPause(4), 4);
  EXPECT_EQ(ClampPause(-1), 0);

  double zoom = 1.0;
  std::vector<double> zooms;
  for (int press = 0; press < 5; ++press) zooms.push_back(zoom = NextZoom(zoom));
  // The doubles can be compared exactly, because each step is a value that binary floating point
  // holds without rounding.
  EXPECT_EQ(zooms, (std::vector<double>{1.5, 2.0, 3.0, 1.0, 1.5}));
  // Clamping and stepping treat 2.5 differently: as a zoom to restore it is no step and becomes
  // 1.0, but as the place to step on from it leads to 3.0.
  EXPECT_EQ(ClampZoom(2.5), 1.0);
  EXPECT_EQ(ClampZoom(3.0), 3.0);
  EXPECT_EQ(NextZoom(2.5), 3.0) << "from between the steps, the next one up";
}

// The view's middle stays where the view never goes past the picture's
// edges: at 2x, from a quarter to three quarters each way.
TEST(PracticeTest, TheViewStaysInsideThePicture) {
  const double nan = std::nan("");
  // The view shows 1/zoom of the picture each way, so its middle must keep half of that from each
  // edge: the range is 0.5/zoom to 1 - 0.5/zoom. At 3x that is 1/6 to 5/6. At 1x both ends are
  // 0.5, so any centre becomes the middle. A NaN becomes 0.5 on its own axis and leaves the other
  // axis alone.
  const struct {
    PicturePoint centre;
    double zoom;
    PicturePoint clamped;
  } cases[] = {
      {{0.5, 0.5}, 1.0, {0.5, 0.5}},         {{0.1, 0.9}, 1.0, {0.5, 0.5}},
      {{0.1, 0.9}, 2.0, {0.25, 0.75}},       {{0.3, 0.7}, 2.0, {0.3, 0.7}},
      {{0.0, 1.0}, 1.5, {1 / 3.0, 2 / 3.0}}, {{0.9, 0.05}, 3.0, {5 / 6.0, 1 / 6.0}},
      {{nan, 0.4}, 3.0, {0.5, 0.4}},         {{-4, 7}, 2.0, {0.25, 0.75}},
  };
  for (const auto& c : cases) {
    const PicturePoint got = ClampCentre(c.centre, c.zoom);
    // Thirds and sixths are not exact in binary, hence the small tolerance; the quarters below are
    // exact and are compared as such.
    EXPECT_NEAR(got.x, c.clamped.x, 1e-12) << c.centre.x << " at " << c.zoom;
    EXPECT_NEAR(got.y, c.clamped.y, 1e-12) << c.centre.y << " at " << c.zoom;
  }
  EXPECT_EQ(CentreRangeAt(2.0).low, 0.25);
  EXPECT_EQ(CentreRangeAt(2.0).high, 0.75);
}

TEST(PracticeTest, FrameStepsAndResumingAndWatching) {
  // A step is one divided by the frame rate. A missing, zero or infinite rate counts as 30:
  // dividing by it would give an endless step or one of no length.
  EXPECT_DOUBLE_EQ(FrameStep(std::nullopt), 1.0 / 30);
  EXPECT_DOUBLE_EQ(FrameStep(25.0), 0.04);
  EXPECT_DOUBLE_EQ(FrameStep(0.0), 1.0 / 30);
  EXPECT_DOUBLE_EQ(FrameStep(std::numeric_limits<double>::infinity()), 1.0 / 30);

  const double nan = std::nan("");
  // At a length of 100, places from 5 to just below 95 resume and places from 90 on count as
  // watched, so between 90 and 95 a lesson does both. Without a usable length (none, or NaN) a
  // place can still resume but does not count as watched. A video that has ended counts at any
  // position, and a NaN position does neither.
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
  // (A change of speed tells the count-in's beat anew.)
  const auto beatAt = [](int speed) {
    return CountIn{.beat = BeatSeconds(std::nullopt, speed),
                   .beatAfterPass = BeatSeconds(std::nullopt, speed)};
  };
  EXPECT_EQ(session.Press('[', playing), (Command{.speed = 95, .countIn = beatAt(95)}));
  EXPECT_EQ(session.Press(']', playing), (Command{.speed = 100, .countIn = beatAt(100)}));
  session.Press('[', playing);
  EXPECT_EQ(session.Press('\b', playing), (Command{.speed = 100, .countIn = beatAt(100)}));
  EXPECT_EQ(session.Press('l', playing), (Command{.loop = Loop{.start = 12.0}, .looping = 0}));
  EXPECT_EQ(session.Press('l', {.position = 20, .paused = false}),
            (Command{.loop = Loop{.start = 12.0, .end = 20.0}, .looping = 0, .seekTo = 12.0}));
  EXPECT_EQ(session.Press('h', playing), (Command{.mirrored = true}));
  EXPECT_EQ(session.Press('.', playing), Command{}) << "only while paused";
  EXPECT_EQ(session.Press(',', paused), (Command{.seekBy = -1.0 / 30}));
  EXPECT_EQ(session.Press('k', paused), (Command{.play = true}));
  EXPECT_EQ(session.Press('k', playing), (Command{.play = false}));
  // The keys every player has: Space plays and pauses, the arrows skip.
  EXPECT_EQ(session.Press(' ', paused), (Command{.play = true}));
  EXPECT_EQ(session.Press(' ', playing), (Command{.play = false}));
  EXPECT_EQ(session.Press('\x13', playing), (Command{.seekBy = -5.0}));
  EXPECT_EQ(session.Press('\x14', paused), (Command{.seekBy = 5.0}));
  EXPECT_EQ(session.Progress().loop, (Loop{.start = 12.0, .end = 20.0}));
  EXPECT_TRUE(session.Progress().mirrored);
  EXPECT_EQ(session.Press('l', playing), (Command{.loop = Loop{}, .looping = 0})) << "cleared";
  EXPECT_EQ(session.Press('x', playing), Command{}) << "no practice key";
  EXPECT_EQ(session.Press('L', playing), Command{}) << "the small letter only";
}

// The session only asks for full screen; its own state changes when the page answers through
// Filled. Until then the keys go by the old state.
TEST(PracticeSessionTest, FullScreenGoesAndComesBackAsThePageSays) {
  Session session;
  EXPECT_EQ(session.Press('\x1b', {}), Command{}) << "Esc is the page's own then";
  EXPECT_EQ(session.Press('f', {}), (Command{.fill = true}));
  EXPECT_FALSE(session.FullScreen()) << "not before the page says it fills the window";
  session.Filled(true);
  // This asks to leave but changes no state yet, which is why Esc on the next line still asks as
  // well.
  EXPECT_EQ(session.Press('f', {}), (Command{.fill = false}));
  EXPECT_EQ(session.Press('\x1b', {}), (Command{.fill = false}));
  session.Filled(false);
  EXPECT_EQ(session.Press('\x1b', {}), Command{});
}

TEST(PracticeSessionTest, TheTrainerRaisesTheSpeedAtEachPass) {
  Session session({.speed = 85});
  EXPECT_EQ(session.PassCompleted(), Command{}) << "the trainer is off";
  session.Press('t', {});
  std::vector<int> speeds;
  for (int pass = 0; pass < 5; ++pass) {
    // Five passes give three commands: 85 climbs to 90, 95 and 100, and the last two passes have
    // no change to send.
    if (const Command c = session.PassCompleted(); c.speed) speeds.push_back(*c.speed);
  }
  EXPECT_EQ(speeds, (std::vector<int>{90, 95, 100}));
}

// Restore turns the saved progress into the first command for a page, while Report feeds positions
// back in as the video plays. Both use the rules for resuming and watching tested above.
TEST(PracticeSessionTest, ALessonPicksUpWhereItWasLeftAndIsMarkedWatched) {
  const Command fresh = Session().Restore();
  EXPECT_FALSE(fresh.seekTo);
  EXPECT_TRUE(fresh.note.empty());
  const Command resumed =
      Session({.position = 65.5, .duration = 300, .speed = 75, .mirrored = true}).Restore();
  EXPECT_EQ(resumed.seekTo, 65.5);
  EXPECT_EQ(resumed.speed, 75);
  EXPECT_EQ(resumed.mirrored, true);
  // The note's text and its time go separately, so the page writes the time into the text.
  EXPECT_EQ(resumed.note, texts::kContinuing);
  EXPECT_EQ(resumed.noteTime, 65.5) << "the page says it as 1:05";
  // 95 % of 300 is 285, so 290 is too near the end to go back to.
  EXPECT_FALSE(Session({.position = 290, .duration = 300}).Restore().seekTo) << "the last 5 %";
  // Chosen at a chapter or a note that search found: from there, playing,
  // whatever place the lesson was left at.
  const Command found = Session({.position = 65.5, .duration = 300, .speed = 75}).Restore(83.0);
  // The place passed to Restore wins over the saved 65.5, and playing is asked for explicitly.
  EXPECT_EQ(found.seekTo, 83.0);
  EXPECT_EQ(found.play, true);
  EXPECT_EQ(found.speed, 75) << "the lesson's own settings stay";
  EXPECT_EQ(found.note, texts::kPlayingFrom);
  EXPECT_EQ(found.noteTime, 83.0);
  // A place before the start is raised to 0.
  EXPECT_EQ(Session().Restore(-2.0).seekTo, 0.0);

  Session session;
  EXPECT_EQ(session.Report({.position = 50, .duration = 100}), Command{});
  // 91 of 100 is past the 90 % mark, so the session marks the lesson and tells the page; at 95 the
  // mark is already set and there is no news.
  EXPECT_EQ(session.Report({.position = 91, .duration = 100}), (Command{.watched = true}));
  EXPECT_EQ(session.Report({.position = 95, .duration = 100}), Command{}) << "told once";
  EXPECT_EQ(session.Progress().position, 95);
  EXPECT_EQ(session.Progress().duration, 100);
  // The lesson was marked by the report above, so the toggle takes the mark off.
  EXPECT_EQ(session.Press('w', {}), (Command{.watched = false})) << "the student's toggle";
  // Going to the start does not touch play or pause; only a video that has ended is also told to
  // play.
  EXPECT_EQ(session.Press('0', {}), (Command{.seekTo = 0.0}));
  EXPECT_EQ(session.Press('0', {.position = 100, .duration = 100, .ended = true}),
            (Command{.seekTo = 0.0, .play = true}))
      << "from the end it plays again";
}

TEST(PracticeSessionTest, TheMetronomeIsOnAndOffAndKeptWithTheLesson) {
  Session session({.speed = 80, .tempo = 120, .beats = 3});
  const Command on = session.Press('m', {});
  EXPECT_EQ(on.metronome, true);
  ASSERT_TRUE(on.countIn) << "the page gets the beat it clicks on";
  EXPECT_DOUBLE_EQ(on.countIn->beat, 60.0 / (120 * 0.8)) << "the tempo, at the speed";
  EXPECT_EQ(on.countIn->beats, 3);
  EXPECT_TRUE(session.Progress().metronome);
  EXPECT_EQ(Session(session.Progress()).Restore().metronome, true) << "kept with the lesson";
  EXPECT_EQ(session.Press('m', {}).metronome, false);
  EXPECT_EQ(Session().Restore().metronome, false);
}

TEST(PracticeSessionTest, TheSpeedNowBecomesTheLoopingSectionsTarget) {
  Session session;
  const VideoReport at{.position = 12, .paused = false};
  EXPECT_EQ(session.Press('g', at), (Command{.note = std::string(texts::kNoSectionForTarget)}));
  session.Press('l', {.position = 10});
  session.Press('l', {.position = 14});
  session.Press('s', at);
  session.Press('[', at);
  session.Press('[', at);
  ASSERT_EQ(session.Progress().speed, 90);
  Sections aimed{{.number = 1, .start = 10, .end = 14, .name = {}, .target = 90}};
  EXPECT_EQ(session.Press('g', at), (Command{.sections = aimed,
                                             .looping = 1,
                                             .note = std::string(texts::kTargetSet) + "90\u00a0%",
                                             .noteNumber = 1}));
  EXPECT_EQ(session.Progress().sections, aimed) << "kept with the lesson";
  session.Press('l', at);  // the loop ends: no section loops
  EXPECT_EQ(session.Press('g', at).note, texts::kNoSectionForTarget);
  EXPECT_EQ(session.Progress().sections, aimed);
}

// Follows one section through its life: a loop is made with l, saved with s, called up by its
// number and removed while it loops. The steps build on each other, so their order matters.
TEST(PracticeSessionTest, SectionsAreSavedLoopedAndRemoved) {
  Session session;
  const VideoReport at{.position = 12, .paused = false};
  EXPECT_EQ(session.Press('s', at), (Command{.note = std::string(texts::kSetLoopFirst)}));
  // Two presses set the loop from 10 to 14 that is saved next.
  session.Press('l', {.position = 10});
  session.Press('l', {.position = 14});
  const Sections one{{.number = 1, .start = 10, .end = 14}};
  EXPECT_EQ(session.Press('s', at), (Command{.sections = one, .looping = 1}))
      << "the loop is the section now";
  // The loop equals section 1, so no second copy is saved; the note names the number it already
  // has.
  EXPECT_EQ(session.Press('s', at),
            (Command{.note = std::string(texts::kAlreadySection), .noteNumber = 1}));
  session.Press('l', at);  // no loop
  EXPECT_EQ(session.Press('2', at),
            (Command{.note = std::string(texts::kNoSuchSection), .noteNumber = 2}));
  // With the loop cleared, the number brings back both ends, jumps to the start and plays. No
  // speed is in the command, so the student's speed stays.
  EXPECT_EQ(
      session.Press('1', at),
      (Command{
          .loop = Loop{.start = 10.0, .end = 14.0}, .looping = 1, .seekTo = 10.0, .play = true}))
      << "from its start, at the speed there is";
  EXPECT_EQ(session.Press('1', at), (Command{.loop = Loop{}, .looping = 0, .play = true}))
      << "its own number again ends the loop; the video plays on";
  // '\x7f' is the Delete key. It removes the section that is looping, so without one it can only
  // explain itself.
  EXPECT_EQ(session.Press('\x7f', at), Command{.note = std::string(texts::kNoSectionLoops)})
      << "no section loops: nothing to remove, and the student hears why";
  session.Press('1', at);
  // The command carries an empty list, which the page must show, and no loop field, so the page's
  // loop is left running.
  EXPECT_EQ(session.Press('\x7f', at), (Command{.sections = Sections{}, .looping = 0}));
  EXPECT_TRUE(session.Progress().loop.Looping()) << "the loop itself goes on";

  // Starts with a complete loop, so in each round below the first press clears and the next two
  // mark a new one.
  Session full({.loop = {.start = 1.0, .end = 2.0}});
  for (int n = 0; n < kMostSections; ++n) {
    full.Press('l', {.position = 30.0 + n});  // no loop
    full.Press('l', {.position = 40.0 + n});
    // Each round's loop is new (40 to 41, then 41 to 42, and so on); a repeated one would be
    // refused as already saved, and the list would not fill.
    full.Press('l', {.position = 41.0 + n});
    ASSERT_TRUE(full.Press('s', {}).sections) << n;
  }
  EXPECT_EQ(full.Progress().sections.size(), 9u);
  full.Press('l', {.position = 90});
  full.Press('l', {.position = 95});
  full.Press('l', {.position = 99});
  // The loop from 95 to 99 is new, so the refusal comes from the full list and not from a
  // duplicate.
  EXPECT_EQ(full.Press('s', {}), (Command{.note = std::string(texts::kSectionsFull)}));
  EXPECT_EQ(full.Progress().sections.size(), 9u) << "nothing saved";
}

// The publisher's chapters: Ctrl+Left and Ctrl+Right go to their starts, and
// s with no loop saves the chapter the video is in, under its title.
TEST(PracticeSessionTest, ChaptersAreGoneToAndSavedAsSections) {
  // '\x11' and '\x12' stand for Ctrl+Left and Ctrl+Right, which have no characters of their own.
  Session session;
  const VideoReport in{.position = 40, .paused = false};
  EXPECT_EQ(session.Press('\x12', in), (Command{.note = std::string(texts::kNoChapters)}));
  const std::vector<Chapter> chapters = {{0, 30, "Intro"}, {30, 75, "Verse 1"}};
  EXPECT_EQ(session.Chapters(chapters), (Command{.chapters = chapters}));
  // At 40 the video is well inside the chapter that starts at 30, so back goes to that start. At
  // 31 it has hardly begun, so back goes to the chapter before, at 0; otherwise repeated presses
  // could never get past a start.
  EXPECT_EQ(session.Press('\x11', in), (Command{.seekTo = 30.0}));
  EXPECT_EQ(session.Press('\x11', {.position = 31}), (Command{.seekTo = 0.0}));
  EXPECT_EQ(session.Press('\x12', {.position = 10}), (Command{.seekTo = 30.0}));
  EXPECT_EQ(session.Press('\x12', in), Command{}) << "past the last chapter's start";
  const Sections verse{{.number = 1, .start = 30, .end = 75, .name = "Verse 1"}};
  // Saving a chapter sets no loop, so looping stays 0 although the section has the chapter's span
  // and title.
  EXPECT_EQ(session.Press('s', in), (Command{.sections = verse, .looping = 0}));
  // The same chapter again has the same span, so it is refused like a loop that was already saved.
  EXPECT_EQ(session.Press('s', in),
            (Command{.note = std::string(texts::kAlreadySection), .noteNumber = 1}));
  EXPECT_EQ(session.Press('s', {.position = 80}),
            (Command{.note = std::string(texts::kSetLoopFirst)}))
      << "past the chapters, a loop is needed as before";
  // A loop set is what s saves, chapters or not.
  session.Press('l', {.position = 5});
  session.Press('l', {.position = 9});
  // The position 40 is inside Verse 1, but the loop from 5 to 9 comes first. It gets the next free
  // number and no name, since no chapter title belongs to it.
  EXPECT_EQ(session.Press('s', in).sections->back(), (Section{.number = 2, .start = 5, .end = 9}));
}

// The student's own notes: n asks the page for one at this moment; a note
// kept is told back as the lesson's notes by time; past a limit, a reason.
TEST(PracticeSessionTest, NotesAreAskedForKeptInOrderAndRemoved) {
  Session session;
  EXPECT_EQ(session.Press('n', {.position = 83.5, .paused = false}), (Command{.askNote = 83.5}));
  EXPECT_EQ(session.Press('N', {}), (Command{.showNotes = true}));
  // Space at both ends and the control character are taken out before the note is kept.
  EXPECT_EQ(session.AddNote(83.5, "  thumb behind the neck\x01 "),
            (Command{.notes = Notes{{83.5, "thumb behind the neck"}}}));
  // Markup is neither removed nor escaped at this point. The new note is at the front because its
  // time, 10, comes before 83.5.
  EXPECT_EQ(session.AddNote(10, "<img src=x onerror=alert(1)>").notes.value().front().text,
            "<img src=x onerror=alert(1)>")
      << "text as it was written";
  EXPECT_EQ(session.Progress().notes.size(), 2u);
  EXPECT_EQ(session.Progress().notes[0].time, 10) << "by time";
  EXPECT_EQ(session.AddNote(5, " \t "), Command{}) << "nothing to keep";
  // A note that is too long is refused whole, so the student never finds half a note.
  EXPECT_EQ(session.AddNote(5, std::string(501, 'x')), Command{}) << "never cut";
  EXPECT_TRUE(session.AddNote(5, std::string(500, 'x')).notes) << "500 is kept";
  // \xC3 opens a two-byte sequence, and here no byte continues it.
  EXPECT_EQ(session.AddNote(5, std::string(3, '\xC3')), Command{}) << "not UTF-8";
  // A removal gives both index and time, and both must fit the list as it is now. Index 0 is by
  // now the note at 5, so a request for 83.5 at that index comes from an older list and must not
  // remove the wrong note.
  EXPECT_EQ(session.RemoveNote(0, 83.5), Command{}) << "the list changed meanwhile";
  const Command removed = session.RemoveNote(0, 5);
  ASSERT_TRUE(removed.notes);
  EXPECT_EQ(removed.notes->size(), 2u);

  Session full;
  // Notes with the same time and text are kept side by side, so the limit counts each of them.
  for (std::size_t i = 0; i < kMostNotes; ++i) ASSERT_TRUE(full.AddNote(1, "n").notes) << i;
  // The limit is told before the student starts to type; AddNote checks it again, because a note
  // may already be on its way.
  EXPECT_EQ(full.Press('n', {}), (Command{.note = std::string(texts::kNotesFull),
                                          .noteMost = static_cast<int>(kMostNotes)}));
  EXPECT_EQ(full.AddNote(1, "one more").note, texts::kNotesFull);
  EXPECT_EQ(full.Progress().notes.size(), kMostNotes);
}

// The count-in: c turns it on, Shift+C cycles its beats, b taps its tempo
// (timed by the page); the beat follows the speed, and with the trainer on
// the beat for after a pass is the next pass's speed; a section started
// with its digit counts in first; all of it is the lesson's.
TEST(PracticeSessionTest, TheCountInIsTappedCycledAndTheLessons) {
  Session session({.speed = 80, .sections = {{1, 2, 6}}});
  const Command on = session.Press('c', {});
  ASSERT_TRUE(on.countIn);
  EXPECT_EQ(*on.countIn, (CountIn{.on = true, .beats = 4, .beat = 1.0, .beatAfterPass = 1.0}));
  EXPECT_EQ(session.Press('C', {}).countIn->beats, 2);
  EXPECT_EQ(session.Press('C', {}).countIn->beats, 3);

  EXPECT_EQ(session.Press('b', {.at = 10000}).note, texts::kTapOn) << "one tap is no tempo yet";
  EXPECT_EQ(session.Press('b', {}), Command{}) << "a tap the page did not time";
  // At 80 %, taps 781.25 ms apart are 76.8 heard: 96 at full speed.
  const Command tapped = session.Press('b', {.at = 10781.25});
  ASSERT_TRUE(tapped.countIn);
  EXPECT_EQ(tapped.countIn->tempo, 96);
  EXPECT_DOUBLE_EQ(tapped.countIn->beat, 0.78125);
  EXPECT_EQ(session.Press('b', {.at = 11562.5}).countIn->tempo, 96) << "a third tap, the same";
  EXPECT_EQ(session.Press('b', {.at = 20000}).note, texts::kTapOn) << "a long gap: a new run";
  EXPECT_EQ(session.Progress().tempo, 96) << "kept until the new run gives one";
  session.Press(']', {});
  EXPECT_EQ(session.Press('b', {.at = 20500}).note, texts::kTapOn)
      << "taps heard at another speed start anew";
  session.Press('[', {});

  const Command trainer = session.Press('t', {});
  ASSERT_TRUE(trainer.countIn);
  EXPECT_DOUBLE_EQ(trainer.countIn->beat, BeatSeconds(96, 80));
  EXPECT_DOUBLE_EQ(trainer.countIn->beatAfterPass, BeatSeconds(96, 85));
  const Command pass = session.PassCompleted();
  EXPECT_EQ(pass.speed, 85);
  ASSERT_TRUE(pass.countIn);
  EXPECT_DOUBLE_EQ(pass.countIn->beat, BeatSeconds(96, 85));

  const Command section = session.Press('1', {.position = 30});
  EXPECT_TRUE(section.countInFirst);
  EXPECT_EQ(section.seekTo, 2.0);
  EXPECT_EQ(section.play, true);
  session.Press('c', {});
  EXPECT_FALSE(session.Press('1', {}).countInFirst) << "the digit again ends the loop";
  EXPECT_FALSE(session.Press('1', {}).countInFirst) << "off: no count-in";

  EXPECT_EQ(session.Progress().beats, 3);
  EXPECT_FALSE(session.Progress().countIn);
  LessonProgress kept = session.Progress();
  kept.countIn = true;
  const Command restored = Session(kept).Restore();
  ASSERT_TRUE(restored.countIn);
  EXPECT_EQ(*restored.countIn, (CountIn{.on = true,
                                        .tempo = 96,
                                        .beats = 3,
                                        .beat = BeatSeconds(96, 85),
                                        .beatAfterPass = BeatSeconds(96, 85)}));
  EXPECT_EQ(Session({.tempo = 500, .beats = 5}).Restore().countIn,
            (CountIn{.beats = 4, .beat = 1.0, .beatAfterPass = 1.0}))
      << "what no file of the program's holds is not taken";
}

TEST(PracticeSessionTest, ThePauseAndTheZoomAreTheLessonsToo) {
  Session session;
  EXPECT_EQ(session.Press('p', {}), (Command{.pause = 1}));
  EXPECT_EQ(session.Press('p', {}), (Command{.pause = 2}));
  // On the point under the pointer, or the picture's middle without one;
  // never past the picture's edges.
  EXPECT_EQ(session.Press('z', {.pointer = PicturePoint{.x = 0.4, .y = 0.6}}),
            (Command{.view = View{.zoom = 1.5, .centre = {.x = 0.4, .y = 0.6}}}));
  // At 2x the middle may not go below 0.25, so a pointer at 0.05 is pulled in to there.
  const Command edge = session.Press('z', {.pointer = PicturePoint{.x = 0.05, .y = 0.5}});
  EXPECT_EQ(edge.view, (View{.zoom = 2.0, .centre = {.x = 0.25, .y = 0.5}}));
  // No pointer, so the view goes back to the middle and does not keep the last centre.
  EXPECT_EQ(session.Press('z', {}), (Command{.view = View{.zoom = 3.0, .centre = {}}}));
  EXPECT_EQ(session.Panned({.x = 0.7, .y = 0.2}), Command{}) << "inside: the page has it";
  // At 3x the limit is 5/6, about 0.83. The page has dragged to 0.95, so here the session must
  // send the corrected view back, and it keeps the same one as progress.
  EXPECT_EQ(session.Panned({.x = 0.95, .y = 0.2}),
            (Command{.view = View{.zoom = 3.0, .centre = {.x = 5 / 6.0, .y = 0.2}}}));
  EXPECT_EQ(session.Progress().centre, (PicturePoint{.x = 5 / 6.0, .y = 0.2}));
  // Capital Z undoes the zoom and the centre together.
  EXPECT_EQ(session.Press('Z', {}), (Command{.view = View{}}));
  EXPECT_EQ(session.Progress().zoom, 1.0);

  // The section is given by position: number 1, from 2 to 3. Restore has to send the saved pause,
  // view and sections along, since a new page knows none of them.
  const Command restored =
      Session({.pause = 4, .zoom = 2.0, .centre = {.x = 0.3, .y = 0.7}, .sections = {{1, 2, 3}}})
          .Restore();
  EXPECT_EQ(restored.pause, 4);
  EXPECT_EQ(restored.view, (View{.zoom = 2.0, .centre = {.x = 0.3, .y = 0.7}}));
  EXPECT_EQ(restored.sections, (Sections{{1, 2, 3}}));
}

// The key table is the one place the keys are written: every key once, and
// the page told how its events name each one.
TEST(PracticeKeysTest, EachKeyIsInTheTableOnceAndThePageKnowsItsNames) {
  std::set<char> seen;
  std::set<std::string_view> names;
  for (const KeyRow& row : KeyTable()) {
    EXPECT_FALSE(row.keys.empty());
    EXPECT_FALSE(row.help.empty());
    // insert reports false in second when the value was there already, which is how a name or key
    // used twice is caught.
    EXPECT_TRUE(names.insert(row.name).second) << row.name;
    for (const char key : row.keys) {
      EXPECT_TRUE(seen.insert(key).second) << "twice: " << key;
      // Compares addresses, so KeyOf must hand out the row of this very table and not a copy.
      EXPECT_EQ(KeyOf(key), &row);
      EXPECT_TRUE(PageKeyOf(key)) << key;
    }
  }
  EXPECT_EQ(KeyOf('x'), nullptr);
  EXPECT_FALSE(PageKeyOf('x'));
  // The codes are the browsers' old keyCode numbers, which for letters and digits equal the
  // capital's or digit's character. Some keys need two names, because older engines say "Esc" for
  // "Escape" and Caps Lock turns f into F.
  const struct {
    char key;
    std::vector<std::string_view> names;
    int code;
    bool shift;
  } pages[] = {
      {'[', {"["}, 219, false},         {']', {"]"}, 221, false},
      {'\b', {"Backspace"}, 8, false},  {'\x1b', {"Escape", "Esc"}, 27, false},
      {',', {","}, 188, false},         {'.', {"."}, 190, false},
      {'l', {"l"}, 'L', false},         {'0', {"0"}, '0', false},
      {'\x06', {"f", "F"}, 'F', false},
  };
  for (const auto& p : pages) {
    const std::optional<PageKey> page = PageKeyOf(p.key);
    ASSERT_TRUE(page) << p.key;
    EXPECT_EQ(page->names, p.names) << p.key;
    EXPECT_EQ(page->code, p.code) << p.key;
    EXPECT_EQ(page->shift, p.shift) << p.key;
  }
}

// A file that cannot be opened gives an empty string and no error, so callers must check for that
// or look for text that has to be there.
std::string FileText(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// --help is made from the table; the student's guide's table and the manual page's
// list must say what it says, word for word.
TEST(PracticeKeysTest, HelpGuideAndManualPageTellTheTable) {
  const std::string help = KeysHelp();
  EXPECT_EQ(help.rfind(texts::kKeysHeading, 0), 0u);
  EXPECT_NE(help.find("  [ ]         slower or faster by 5 points"), std::string::npos) << help;
  EXPECT_NE(help.find("  Backspace   normal speed\n"), std::string::npos) << help;
  EXPECT_NE(help.find("  k Space     play or pause\n"), std::string::npos) << help;
  EXPECT_NE(help.find("  Left Right  5 s back or forward\n"), std::string::npos) << help;
  EXPECT_NE(help.find("  ? F1        in the main window: this list of keys"), std::string::npos)
      << help;
  // Every line within 80 columns; a help that runs on goes on under its
  // first line.
  std::istringstream lines(help);
  for (std::string line; std::getline(lines, line);) {
    std::size_t characters = 0;
    for (const char c : line) characters += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    EXPECT_LE(characters, 80u) << line;
  }
  EXPECT_NE(help.find("  Ctrl+Right  the start of the next chapter\n"), std::string::npos) << help;
  EXPECT_NE(help.find("1 to 9 (with\n              no loop, the chapter"), std::string::npos)
      << help;
  EXPECT_NE(KeysMarkdown().find("| `[` `]` | slower or faster"), std::string::npos);
  EXPECT_NE(KeysMarkdown().find("| Esc | out of full screen |"), std::string::npos);
  EXPECT_NE(KeysMarkdown().find("| `1` \u2026 `9` | that section looped"), std::string::npos)
      << KeysMarkdown();
  EXPECT_NE(help.find("  1 \u2026 9       that section looped"), std::string::npos) << help;
  EXPECT_NE(KeysRoff().find(".TP\n\\fB,\\fR \\fB.\\fR\nOne frame back"), std::string::npos)
      << KeysRoff();

  const std::string source = COURSEWARE_SOURCE;
  EXPECT_NE(FileText(source + "/docs/student-guide.md").find(KeysMarkdown()), std::string::npos)
      << "The student's guide's practice keys should read:\n"
      << KeysMarkdown();
  EXPECT_NE(FileText(source + "/packaging/linux/corvanta-courseware.1").find(KeysRoff()),
            std::string::npos)
      << "The manual page's practice keys should read:\n"
      << KeysRoff();
}

// A text names a key by its action ("{key.loop}"), never by hand: every
// action named is one of the table's, and no text writes a key itself.
TEST(PracticeKeysTest, TextsNameKeysOnlyThroughTheTable) {
  const std::string texts = FileText(std::string(COURSEWARE_SOURCE) + "/src/practice/texts.h");
  ASSERT_FALSE(texts.empty());
  std::set<std::string> actions;
  for (const KeyRow& row : KeyTable()) actions.insert(std::string(row.name));
  int named = 0;
  for (std::size_t at = texts.find("{key."); at != std::string::npos;
       at = texts.find("{key.", at + 1)) {
    const std::size_t end = texts.find('}', at);
    ASSERT_NE(end, std::string::npos);
    // "{key." is five characters long, so the name runs from at + 5 up to the brace: for
    // {key.loop} that is "loop".
    EXPECT_TRUE(actions.contains(texts.substr(at + 5, end - at - 5)))
        << texts.substr(at, end - at + 1);
    ++named;
  }
  // A minimum, so that the loop cannot pass by finding no names at all, for instance after a
  // change of the marker.
  EXPECT_GE(named, 6);
  // "press l", "with s", "(Delete while": a key written by hand, in any
  // text's words.
  const std::regex literal(R"("([^"\\]|\\.)*")");
  // Catches "press " or "with " before a single character that is followed by a space, punctuation
  // or the closing quote, and the longer key names as whole words. "press {key.loop}" passes
  // because the brace is excluded.
  const std::regex byHand(
      R"re((press |with )[^ {][ ,.:)"]|\b(Delete|Backspace|Esc|Shift\+\w)\b)re");
  int literals = 0;
  for (auto it = std::sregex_iterator(texts.begin(), texts.end(), literal);
       it != std::sregex_iterator(); ++it, ++literals) {
    // Only quoted literals are searched, with their quotes, so the header's comments may name keys
    // freely, and a key at the very end of a text is still followed by something the pattern
    // accepts.
    const std::string words = it->str();
    std::smatch found;
    EXPECT_FALSE(std::regex_search(words, found, byHand)) << found.str() << " in " << words;
  }
  EXPECT_GE(literals, 20);
  EXPECT_EQ(KeyShown(RowOf(Action::kLoop)), "l");
  EXPECT_EQ(KeyShown(RowOf(Action::kRemoveSection)), "Delete");
  EXPECT_EQ(KeyShown(RowOf(Action::kSection)), "1 \u2026 9");
}

// The page gets its texts with their keys in them: a "{key.loop}" left for
// the page to fill was shown as written wherever its code forgot to.
TEST(PracticeKeysTest, ThePageGetsEveryTextWithItsKeysFilledIn) {
  EXPECT_EQ(WithKeys("press {key.loop} at its start, {key.removeSection} ends it"),
            "press l at its start, Delete ends it");
  EXPECT_EQ(WithKeys("{key.loop}"), "l");
  EXPECT_EQ(WithKeys("Speed {speed} %, {key.nothing}, {key.loop"),
            "Speed {speed} %, {key.nothing}, {key.loop");
  const std::string script = PageScript(1, "file:///course/lesson.htm");
  const std::size_t from = std::string_view(PageScriptText()).size() + 1;
  ASSERT_GT(script.size(), from + 3);
  const std::optional<json::Value> setup =
      json::Parse(script.substr(from, script.size() - from - 3));
  ASSERT_TRUE(setup);
  const json::Value* texts = setup->Member("texts");
  ASSERT_NE(texts, nullptr);
  const auto* members = std::get_if<json::Members>(&texts->data);
  ASSERT_NE(members, nullptr);
  EXPECT_GE(members->size(), 20u);
  // What the page fills in itself, each with a value it has.
  const std::set<std::string> filled = {"speed", "start", "end",     "number",  "name",
                                        "title", "time",  "text",    "seconds", "tempo",
                                        "beats", "zoom",  "minutes", "most",    "count"};
  const std::regex mark(R"(\{([^}]*)\})");
  for (const auto& [name, value] : *members) {
    ASSERT_NE(value.String(), nullptr) << name;
    const std::string& text = *value.String();
    EXPECT_EQ(text.find("{key."), std::string::npos) << name << ": " << text;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), mark);
         it != std::sregex_iterator(); ++it) {
      EXPECT_TRUE(filled.contains((*it)[1].str())) << name << ": " << text;
    }
  }
  EXPECT_EQ(*members->at("loopNone").String(), "Loop: press l at its start, then at its end");
}

// The sample course's welcome page names the first keys to try: each is a
// key of the table, as the table names it, and the key list is among them.
TEST(PracticeKeysTest, TheSampleCoursesWelcomeNamesKeysOfTheTable) {
  const std::string page =
      FileText(std::string(COURSEWARE_SOURCE) + "/sample-course/data/welcome.htm");
  ASSERT_FALSE(page.empty());
  std::set<std::string> named;
  for (const KeyRow& row : KeyTable()) {
    std::istringstream keys(KeyShown(row));
    for (std::string key; keys >> key;) named.insert(key);
  }
  const std::regex kbd("<kbd>([^<]*)</kbd>");
  std::set<std::string> seen;
  for (auto it = std::sregex_iterator(page.begin(), page.end(), kbd); it != std::sregex_iterator();
       ++it) {
    const std::string key = (*it)[1].str();
    EXPECT_TRUE(named.contains(key)) << "the welcome page names a key the table lacks: " << key;
    seen.insert(key);
  }
  for (const Action action : {Action::kPlayPause, Action::kLoop, Action::kKeyList}) {
    std::istringstream keys(KeyShown(RowOf(action)));
    bool told = false;
    for (std::string key; keys >> key;) told = told || seen.contains(key);
    EXPECT_TRUE(told) << RowOf(action).name;
  }
}

// The guides' prose names keys too: each key the README and the student's
// guide write in code outside the table is one of the table's.
TEST(PracticeKeysTest, TheGuidesProseNamesKeysOfTheTable) {
  const std::string source = COURSEWARE_SOURCE;
  const std::regex oneKey(R"(`(.)`|Shift\+([A-Z])\b)");
  for (const char* file : {"/README.md", "/docs/student-guide.md"}) {
    std::string prose = FileText(source + file);
    ASSERT_FALSE(prose.empty()) << file;
    if (const std::size_t table = prose.find(KeysMarkdown()); table != std::string::npos) {
      prose.erase(table, KeysMarkdown().size());
    }
    int keys = 0;
    for (auto it = std::sregex_iterator(prose.begin(), prose.end(), oneKey);
         it != std::sregex_iterator(); ++it) {
      const std::string key = (*it)[1].matched ? (*it)[1].str() : (*it)[2].str();
      EXPECT_NE(KeyOf(key[0]), nullptr) << file << " names a key the table lacks: " << it->str();
      ++keys;
    }
    EXPECT_GE(keys, 5) << file;
  }
}

// The bar's table names each button by an action of the key table, with
// its label and icon; what lights a button is a state the script knows.
TEST(PracticeKeysTest, EveryButtonOfTheBarIsAnActionOfTheTable) {
  const std::set<std::string_view> states = {"",     "loop",  "trainer", "mirrored", "watched",
                                             "fill", "pause", "zoom",    "countIn"};
  std::set<std::string_view> names;
  for (const BarItem& item : BarTable()) {
    EXPECT_TRUE(names.insert(BarName(item)).second) << "twice: " << BarName(item);
    EXPECT_TRUE(states.contains(item.lights)) << item.lights;
    EXPECT_TRUE(!item.staysWhileLit || !item.lights.empty()) << BarName(item);
    if (item.part == BarPart::kButton) {
      ASSERT_TRUE(item.action) << BarName(item);
      EXPECT_FALSE(item.icon.empty()) << BarName(item);
      EXPECT_TRUE(!RowOf(*item.action).label.empty() || !item.iconPlaying.empty())
          << "a button without a name for screen readers: " << BarName(item);
      EXPECT_NE(RowOf(*item.action).keys.size(), 0u);
    }
    if (item.part == BarPart::kSpeed || item.part == BarPart::kSections) {
      EXPECT_TRUE(item.action) << BarName(item);
    }
  }
  EXPECT_TRUE(names.contains("loop") && names.contains("speed") && names.contains("position"));
}

// Esc is the page's own outside full screen, everywhere the table is read.
// Ctrl+F and Ctrl+L are the main window's, wherever the focus is: the page hands it on
// with Ctrl, and the help names it so.
TEST(PracticeKeysTest, SearchIsTheWindowsKeyAndThePagesWithCtrl) {
  for (const KeyRow& row : KeyTable()) {
    EXPECT_EQ(row.window, row.action == Action::kSearch || row.action == Action::kPracticePage ||
                              row.action == Action::kKeyList)
        << row.name;
  }
  EXPECT_EQ(KeyShown(RowOf(Action::kPracticePage)), "Ctrl+L");
  EXPECT_TRUE(PageKeyOf('\x0c')->ctrl);
  EXPECT_EQ(PageKeyOf('\x0c')->code, 'L');
  const KeyRow& search = RowOf(Action::kSearch);
  EXPECT_EQ(KeyOf('\x06'), &search);
  EXPECT_EQ(KeyShown(search), "Ctrl+F");
  EXPECT_TRUE(PageKeyOf('\x06')->ctrl);
  EXPECT_FALSE(PageKeyOf('f')->ctrl) << "f alone is the full screen";
  EXPECT_EQ(KeyOf('?'), &RowOf(Action::kKeyList));
  EXPECT_EQ(KeyOf('\x0f'), &RowOf(Action::kKeyList));
  EXPECT_EQ(PageKeyOf('\x0f')->names, std::vector<std::string_view>{"F1"});
  EXPECT_EQ(Session().Press('?', {}), Command{}) << "the window's";
  EXPECT_NE(KeysHelp().find("  Ctrl+F      in the main window: search"), std::string::npos)
      << KeysHelp();
  EXPECT_EQ(Session().Press('\x06', {}), Command{}) << "nothing for the video";
}

TEST(PracticeKeysTest, OnlyTheKeyOutOfFullScreenWaitsForFullScreen) {
  // The second argument says whether the video is in full screen.
  for (const KeyRow& row : KeyTable()) {
    EXPECT_TRUE(KeyWorks(row, true)) << row.name;
    EXPECT_EQ(KeyWorks(row, false), row.action != Action::kLeaveFullScreen) << row.name;
  }
}

}  // namespace
}  // namespace corvanta::practice

namespace corvanta::practice {
namespace {

// The page's reports as they come: one message, or the queue that waited.
// Any page may send anything: what is not a report is no report, and no
// number a page sends is taken as more than it can be.
TEST(PracticePageTest, ReportsAndQueuesAreReadAsTheScriptWritesThem) {
  const auto key = ReadPageEvent(
      R"({"kind":"key","key":"\b","position":12.5,"duration":null,"paused":true,"ended":false})");
  ASSERT_TRUE(key);
  EXPECT_EQ(key->key, '\b');
  EXPECT_EQ(key->video.position, 12.5);
  EXPECT_FALSE(key->video.duration);
  EXPECT_TRUE(key->video.paused);
  EXPECT_FALSE(key->video.at) << "a key the page did not time";
  // A key as the page timed it (a tap of the tempo): a time its clock can
  // tell, or none.
  EXPECT_EQ(ReadPageEvent(R"({"kind":"key","key":"b","at":1234.5})")->video.at, 1234.5);
  EXPECT_FALSE(ReadPageEvent(R"({"kind":"key","key":"b","at":-1})")->video.at);
  EXPECT_FALSE(ReadPageEvent(R"({"kind":"key","key":"b","at":"soon"})")->video.at);
  EXPECT_FALSE(ReadPageEvent(R"({"kind":"pass","at":5})")->video.at) << "only a key's";
  EXPECT_FALSE(ReadPageEvent(R"({"kind":"key","key":"x"})"));
  EXPECT_FALSE(ReadPageEvent(R"({"kind":"key","key":"lt"})"));
  EXPECT_FALSE(ReadPageEvent(R"({"kind":"pass"} trailing)"));
  EXPECT_FALSE(ReadPageEvent(R"({"kind":"sing"})"));
  EXPECT_FALSE(ReadPageEvent(R"(["kind","pass"])"));
  EXPECT_FALSE(ReadPageEvent(R"({"position":3})"));
  EXPECT_EQ(ReadPageEvent(R"({"kind":"fill","on":true})")->on, true);
  EXPECT_EQ(ReadPageEvent(R"({"kind":"progress","position":-5})")->video.position, 0);
  // Where the pointer and a dragged view are: points of the picture, or none.
  EXPECT_EQ(ReadPageEvent(R"({"kind":"key","key":"z","pointer":{"x":0.25,"y":1}})")->video.pointer,
            (PicturePoint{.x = 0.25, .y = 1}));
  EXPECT_FALSE(
      ReadPageEvent(R"({"kind":"key","key":"z","pointer":{"x":1.5,"y":0}})")->video.pointer);
  EXPECT_FALSE(ReadPageEvent(R"({"kind":"key","key":"z","pointer":null})")->video.pointer);
  EXPECT_EQ(ReadPageEvent(R"({"kind":"view","x":0.3,"y":0.6})")->centre,
            (PicturePoint{.x = 0.3, .y = 0.6}));
  EXPECT_FALSE(ReadPageEvent(R"({"kind":"view","x":"0.3","y":0.6})"));
  // The page load a report comes from: a whole number the program gave, or
  // none; a ready page says where it is.
  const struct {
    const char* json;
    int load;
  } loads[] = {
      {R"({"kind":"pass","load":3})", 3},
      {R"({"kind":"pass"})", 0},
      {R"({"kind":"pass","load":2.5})", 0},
      {R"({"kind":"pass","load":-3})", 0},
      {R"({"kind":"pass","load":"3"})", 0},
      {R"({"kind":"pass","load":1e300})", 0},
      {R"({"kind":"pass","load":1000000000})", 1000000000},
  };
  for (const auto& l : loads) EXPECT_EQ(ReadPageEvent(l.json)->load, l.load) << l.json;
  EXPECT_EQ(ReadPageEvent(R"({"kind":"ready","load":1,"page":"file:///c/a.htm"})")->page,
            "file:///c/a.htm");

  const struct {
    const char* json;
    int code;
  } errors[] = {
      {R"({"kind":"error","code":4})", 4},      {R"({"kind":"error","code":1e300})", 0},
      {R"({"kind":"error","code":-1e300})", 0}, {R"({"kind":"error","code":2.5})", 0},
      {R"({"kind":"error","code":"4"})", 0},    {R"({"kind":"error"})", 0},
      {R"({"kind":"error","code":5})", 0},
  };
  for (const auto& e : errors) EXPECT_EQ(ReadPageEvent(e.json)->errorCode, e.code) << e.json;

  const struct {
    const char* json;
    std::vector<std::string> events;
  } queues[] = {
      {"[]", {}},
      {R"([ "{\"kind\":\"pass\"}" , "{\"kind\":\"key\",\"key\":\"\\b\"}" ])",
       {R"({"kind":"pass"})", "{\"kind\":\"key\",\"key\":\"\\b\"}"}},
      {R"(["a", 1, null, "b"])", {"a", "b"}},
      {"not a queue", {}},
      {R"(["unfinished)", {}},
      {R"({"kind":"pass"})", {}},
  };
  for (const auto& q : queues) EXPECT_EQ(ReadQueuedEvents(q.json), q.events) << q.json;
}

// The tuner: u opens it and pauses the video, u again closes it and leaves
// the video as it is; the page's tuning comes with its ready report, and
// what it shows is written as the script reads it.
TEST(PracticeTunerTest, UOpensAndClosesTheTuner) {
  Session session;
  const VideoReport playing{.position = 5, .duration = 40, .paused = false};
  EXPECT_FALSE(session.TunerOn());
  EXPECT_EQ(session.Press('u', playing), (Command{.tunerOn = true, .play = false}));
  EXPECT_TRUE(session.TunerOn());
  EXPECT_EQ(session.Press('u', {.position = 5, .paused = true}), (Command{.tunerOn = false}));
  EXPECT_FALSE(session.TunerOn());
  session.Press('u', playing);
  session.TunerClosed();  // no microphone
  EXPECT_EQ(session.Press('u', playing), (Command{.tunerOn = true, .play = false}))
      << "the next u tries again";

  EXPECT_EQ(ReadPageEvent(R"({"kind":"ready","page":"p","tuning":"D A D G B E"})")->tuning,
            "D A D G B E");
  EXPECT_EQ(ReadPageEvent(R"({"kind":"ready","page":"p"})")->tuning, "");
  const tuner::View view =
      tuner::ViewOf(tuner::Pitch{.hz = 110.5, .clarity = 1}, tuner::kStandardTuning);
  EXPECT_EQ(CommandScript({.tunerOn = true, .tuner = view}, 2),
            "window.__corvantaPractice ? window.__corvantaPractice.apply("
            R"({"load":2,"tunerOn":true,"tuner":{"hearing":true,"note":"A2","cents":8,)"
            R"("said":"A2, 8 cents sharp","strings":["E2","A2","D3","G3","B3","E4"],"lit":1}}))"
            " : 'no script'");
}

// r: with a loop, a take armed for its next pass, and r again before it
// disarmed; with none, a take begun now and ended by r. The page tells a
// pass's start by its own clock.
TEST(PracticeTakeTest, RArmsATakeOrBeginsOneByHand) {
  Session looping({.loop = {.start = 12, .end = 20}});
  const VideoReport playing{.position = 14, .duration = 40, .paused = false};
  EXPECT_EQ(looping.Press('r', playing), (Command{.take = TakeKey::kArm}));
  EXPECT_TRUE(looping.TakeOn());
  EXPECT_EQ(looping.Press('r', playing), (Command{.take = TakeKey::kDisarm}));
  EXPECT_FALSE(looping.TakeOn());
  looping.Press('r', playing);
  looping.TakeEnded();  // recorded and kept
  EXPECT_EQ(looping.Press('r', playing), (Command{.take = TakeKey::kArm}));

  Session plain;
  EXPECT_EQ(plain.Press('r', playing), (Command{.take = TakeKey::kByHand}));
  EXPECT_EQ(plain.Press('r', playing), (Command{.take = TakeKey::kEnd}));

  const auto start = ReadPageEvent(R"({"kind":"passStart","at":1234.5})");
  ASSERT_TRUE(start.has_value());
  EXPECT_EQ(start->kind, PageEvent::Kind::kPassStart);
  EXPECT_EQ(start->video.at, 1234.5);
  for (const char* json : {R"({"kind":"passStart"})", R"({"kind":"passStart","at":-1})",
                           R"({"kind":"passStart","at":"now"})"}) {
    EXPECT_FALSE(ReadPageEvent(json).has_value()) << json;
  }
  EXPECT_EQ(CommandScript({.recording = "Recording \"x\""}, 1),
            "window.__corvantaPractice ? window.__corvantaPractice.apply("
            R"({"load":1,"recording":"Recording \"x\""}) : 'no script')");
}

TEST(PracticePageTest, CommandsAreWrittenAsTheScriptReadsThem) {
  // Each names the page load it is for: the page of any other leaves it.
  EXPECT_EQ(CommandScript({.speed = 95, .loop = Loop{.start = 1.5}, .fill = true}, 3),
            "window.__corvantaPractice ? window.__corvantaPractice.apply("
            R"({"load":3,"speed":95,"loop":{"start":1.5,"end":null},"fill":true}) : 'no script')");
  EXPECT_EQ(CommandScript({.note = "Say \"{time}\"", .noteTime = 65.0}, 1),
            "window.__corvantaPractice ? window.__corvantaPractice.apply("
            R"({"load":1,"note":"Say \"{time}\"","noteTime":65,"noteMs":3000}) : 'no script')");
  EXPECT_EQ(CommandScript({.sections = Sections{{1, 2.5, 4}},
                           .pause = 2,
                           .view = View{.zoom = 2, .centre = {.x = 0.3, .y = 0.5}}},
                          12),
            "window.__corvantaPractice ? window.__corvantaPractice.apply("
            R"({"load":12,"sections":[{"number":1,"start":2.5,"end":4}],"pause":2,)"
            R"("view":{"zoom":2,"x":0.3,"y":0.5,"low":0.25,"high":0.75}}) : 'no script')");
  EXPECT_EQ(
      CommandScript(
          {.countIn =
               CountIn{.on = true, .tempo = 96, .beats = 3, .beat = 0.625, .beatAfterPass = 0.5},
           .countInFirst = true},
          4),
      "window.__corvantaPractice ? window.__corvantaPractice.apply("
      R"({"load":4,"countIn":{"on":true,"tempo":96,"beats":3,"beat":0.625,)"
      R"("beatAfterPass":0.5},"countInFirst":true}) : 'no script')");
  EXPECT_NE(CommandScript({.countIn = CountIn{}}, 1).find(R"("tempo":null)"), std::string::npos)
      << "no tempo tapped";
  EXPECT_EQ(
      KeyScript('\b', 7),
      R"(window.__corvantaPractice ? window.__corvantaPractice.key("\u0008",7) : 'no script')");
}

// What a student reads over a video that cannot play, for each engine, by
// the media error's code and the kind of source that failed.
// Notes pass as text both ways: what the page sends is read as a note or
// not at all, and a note's markup reaches the page as a JSON string.
TEST(PracticePageTest, NotesPassAsTextBothWays) {
  // The JSON gives the guitar as two surrogate escapes; they must be joined to one character, four
  // bytes in UTF-8, and not be turned into two separate ones.
  const std::optional<PageEvent> note =
      ReadPageEvent(R"({"kind":"note","load":3,"time":83.5,"text":"<b>thumb</b> \ud83c\udfb8"})");
  ASSERT_TRUE(note);
  EXPECT_EQ(note->kind, PageEvent::Kind::kNote);
  EXPECT_EQ(note->time, 83.5);
  EXPECT_EQ(note->text, "<b>thumb</b> \U0001F3B8");
  const std::optional<PageEvent> removal =
      ReadPageEvent(R"({"kind":"removeNote","load":3,"time":83.5,"index":2})");
  ASSERT_TRUE(removal);
  EXPECT_EQ(removal->index, 2u);
  // Time and index are required here, and the index must be a whole number from 0 up; a wrong one
  // refuses the report, since a guess could remove another note.
  for (const char* bad : {R"({"kind":"note","load":3,"text":"no time"})",
                          R"({"kind":"removeNote","load":3,"time":1,"index":-1})",
                          R"({"kind":"removeNote","load":3,"time":1,"index":1.5})"}) {
    EXPECT_FALSE(ReadPageEvent(bad)) << bad;
  }
  // (A line separator would end a line of the script in an ES5 engine.)
  const std::string script =
      CommandScript({.notes = Notes{{1, "<img src=x onerror=alert(1)>\"'\\ a\u2028b\u2029c"}}}, 4);
  EXPECT_NE(
      script.find(
          R"("notes":[{"time":1,"text":"<img src=x onerror=alert(1)>\"'\\ a\u2028b\u2029c"}])"),
      std::string::npos)
      << script;
}

TEST(PracticePageTest, VideoErrorTextsByEngineCodeAndSource) {
  const std::string linuxDecoder(texts::kVideoNoDecoderOnLinux);
  const std::string damaged(texts::kVideoDamaged);
  const std::string windowsMedia(texts::kVideoNoMediaOnWindows);
  const std::string webm(texts::kVideoWebmOnWindows);
  const struct {
    // On Linux code 4 means a missing decoder, whatever the file is. On Windows a .webm file gets
    // its own text for codes 3 and 4, with the extension read in any letter case, and other
    // sources get the missing-media text for 4. The remaining codes, 0 included, read as a damaged
    // file.
    const char* source;
    int code;
    std::string linux, windows;
  } cases[] = {
      {"file:///c/lesson.mp4", 4, linuxDecoder, windowsMedia},
      {"file:///c/lesson.mp4", 3, damaged, damaged},
      {"file:///c/lesson.mp4", 2, damaged, damaged},
      {"file:///c/lesson.mp4", 1, damaged, damaged},
      {"file:///c/lesson.mp4", 0, damaged, damaged},
      {"file:///c/lesson.webm", 4, linuxDecoder, webm},
      {"file:///c/LESSON.WEBM", 3, damaged, webm},
      {"file:///c/lesson.ogv", 4, linuxDecoder, windowsMedia},
      {"", 4, linuxDecoder, windowsMedia},
      {"", 2, damaged, damaged},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(VideoErrorText(false, c.source, c.code), c.linux) << c.source << " " << c.code;
    EXPECT_EQ(VideoErrorText(true, c.source, c.code), c.windows) << c.source << " " << c.code;
  }
}

// A video that cannot play because its file is missing, or named in
// another letter case than the disk has it, is told apart from one that
// no decoder plays.
TEST(PracticePageTest, AMissingVideoFileIsToldApartFromAMissingDecoder) {
  platform::MemoryFileSystem files("/course", {"data/lesson01.mp4", "data/Clips/Riff.webm"});
  // The addresses as the engine would report them (the page's letters as
  // written), on either platform.
  const auto url = [&](const char* path) {
    return FileUrlFromPath(platform::LexicalExpand(path, files.Folder()));
  };
  const auto native = [&](std::string path) {
    const std::string sample = files.Expand("a/b");
    std::replace(path.begin(), path.end(), '/', sample[sample.size() - 2]);
    return path;
  };
  const struct {
    std::string source;
    VideoFile::Found found;
    std::string address;
    std::string name;
  } cases[] = {
      {url("data/lesson01.mp4"), VideoFile::Found::kThere, "", ""},
      {url("data/Lesson01.MP4"), VideoFile::Found::kOtherCase, url("data/lesson01.mp4"), ""},
      {url("DATA/clips/riff.WEBM"), VideoFile::Found::kOtherCase, url("data/Clips/Riff.webm"), ""},
      {url("data/lesson02.mp4"), VideoFile::Found::kMissing, "", native("data/lesson02.mp4")},
      {url("data/my take.mp4"), VideoFile::Found::kMissing, "", native("data/my take.mp4")},
      {url("../elsewhere/take.mp4"), VideoFile::Found::kMissing, "",
       files.Expand("../elsewhere/take.mp4")},
      {"https://example.com/take.mp4", VideoFile::Found::kNoFile, "", ""},
      {"", VideoFile::Found::kNoFile, "", ""},
  };
  for (const auto& c : cases) {
    const VideoFile file = FindVideoFile(c.source, files.Folder(), files);
    EXPECT_EQ(file.found, c.found) << c.source;
    EXPECT_EQ(file.address, c.address) << c.source;
    EXPECT_EQ(file.name, c.name) << c.source;
  }
  const VideoFile missing = FindVideoFile(url("data/lesson02.mp4"), files.Folder(), files);
  for (const bool windows : {false, true}) {
    for (const int code : {4, 2}) {
      EXPECT_EQ(VideoErrorText(windows, url("data/lesson02.mp4"), code, missing),
                "This video cannot play: its file is not in the course (" +
                    native("data/lesson02.mp4") + ")");
    }
  }
  const VideoFile there = FindVideoFile(url("data/lesson01.mp4"), files.Folder(), files);
  EXPECT_EQ(VideoErrorText(false, url("data/lesson01.mp4"), 4, there),
            texts::kVideoNoDecoderOnLinux);
}

}  // namespace
}  // namespace corvanta::practice

namespace corvanta {
namespace {

// How the engine draws video: the engine's own way where there is a GPU,
// the cheaper way without one; the variable forces either.
TEST(VideoPathTest, NoGpuMeansTheCheaperPath) {
  const VideoPath kEngine = VideoPath::kEngine, kSoftware = VideoPath::kSoftware;
  const struct {
    // A forced "gpu" or "software" decides at once; any other value, "maybe" or empty, counts as
    // not set. Then no render node means software, and so does the name of a software renderer.
    // "LLVM" alone must not count as one, because the AMD row has it in the name of real hardware.
    // With a node and no name the engine's way is kept.
    std::optional<std::string_view> forced;
    bool renderNode;
    std::optional<std::string_view> renderer;
    VideoPath path;
  } cases[] = {
      {std::nullopt, false, std::nullopt, kSoftware},
      {std::nullopt, true, "Mesa Intel(R) UHD Graphics 620 (KBL GT2)", kEngine},
      {std::nullopt, true, "AMD Radeon RX 6600 (navy_flounder, LLVM 15.0.6, DRM 3.49)", kEngine},
      {std::nullopt, true, "llvmpipe (LLVM 15.0.6, 256 bits)", kSoftware},
      {std::nullopt, true, "softpipe", kSoftware},
      {std::nullopt, true, "Software Rasterizer (swrast)", kSoftware},
      {std::nullopt, true, "Google SwiftShader", kSoftware},
      {std::nullopt, true, std::nullopt, kEngine},  // a render node whose GL was not had
      {"gpu", false, std::nullopt, kEngine},
      {"software", true, "NVIDIA GeForce RTX 3060", kSoftware},
      {"maybe", false, std::nullopt, kSoftware},
      {"", true, "virgl (Intel)", kEngine},
  };
  for (const auto& c : cases) {
    // Unset values are printed as words, so that a failing row can be told from one with an empty
    // string.
    EXPECT_EQ(ChooseVideoPath(c.forced, c.renderNode, c.renderer), c.path)
        << c.forced.value_or("(not set)") << " " << c.renderNode << " "
        << c.renderer.value_or("(no renderer)");
  }
}

}  // namespace
}  // namespace corvanta
