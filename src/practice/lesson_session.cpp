/*
 * Turns key presses, video reports and page events into Command values that tell the page what to
 * change, while one LessonProgress holds the lesson's settings. A key goes through Press, which
 * looks up its row, lets Pressed change the state and build the command, then adds the looping
 * section and the count-in and updates the tracking of the loop's pass. PassCompleted closes a
 * pass, keeps it for TakeWholePass if it was whole, and steps the trainer. The speed, the loop and
 * the sections are shared by nearly all of these paths, so the helpers that complete a command
 * read the state after it has changed.
 */
#include "practice/lesson_session.h"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <utility>

#include "practice/keys.h"
#include "practice/texts.h"

namespace corvanta::practice {
namespace {

// A note of texts.h about the section numbered `number`.
Command Numbered(std::string_view text, int number) {
  return {.note = std::string(text), .noteNumber = number};
}

// A point of the picture a page sent, when it is one: both numbers from 0 to
// 1.
std::optional<PicturePoint> PointOfPicture(PicturePoint point) {
  const auto unit = [](double v) { return std::isfinite(v) && v >= 0 && v <= 1; };
  if (!unit(point.x) || !unit(point.y)) return std::nullopt;
  return point;
}

}  // namespace

// Stored progress is brought into range once here, so the methods below can use speed, beats,
// tempo, pause and zoom without checking them again. A missing tempo stays missing.
Session::Session(LessonProgress start) : progress_(std::move(start)) {
  progress_.speed = ClampSpeed(progress_.speed);
  progress_.beats = ClampBeats(progress_.beats);
  if (progress_.tempo) progress_.tempo = ClampTempo(*progress_.tempo);
  progress_.pause = ClampPause(progress_.pause);
  progress_.zoom = ClampZoom(progress_.zoom);
  // Clamped last, because the range of the centre depends on the zoom, which has to be in range
  // first.
  progress_.centre = ClampCentre(progress_.centre, progress_.zoom);
}

Command Session::WithLooping(Command command) const {
  // Only a command that tells the loop or the sections can change which section is lit. 0 is sent
  // when the loop matches no section, so that the page puts out an earlier light; leaving the
  // field unset would keep it.
  if (command.loop || command.sections) {
    const Section* looping = LoopingSection(progress_.sections, progress_.loop);
    command.looping = looping != nullptr ? looping->number : 0;
  }
  return command;
}

CountIn Session::CountInNow() const {
  // With the trainer on, the pass after this one plays at the stepped speed, so its beat is worked
  // out ahead. With the trainer off both beats are the same.
  const int after = trainer_ ? TrainerSpeedAfterPass(progress_.speed) : progress_.speed;
  return {.on = progress_.countIn,
          .tempo = progress_.tempo,
          .beats = progress_.beats,
          .beat = BeatSeconds(progress_.tempo, progress_.speed),
          .beatAfterPass = BeatSeconds(progress_.tempo, after)};
}

Command Session::WithCountIn(Command command) const {
  // Replaces a count-in the command already carries with the present one, which is harmless
  // because both come from CountInNow.
  if (command.speed || command.trainer || command.countIn) command.countIn = CountInNow();
  return command;
}

Command Session::Tapped(const VideoReport& video) {
  // A tap without a usable page time is dropped and leaves the run as it was.
  if (!video.at || !std::isfinite(*video.at)) return {};
  // A tap after a long gap starts the run anew; the run keeps its last taps.
  if (!taps_.empty() &&
      !(*video.at - taps_.back() > 0 && *video.at - taps_.back() <= kLongestTapGapMs)) {
    // Also reached when the time stands still or runs backwards, since a gap has to be above 0 to
    // count. The tap that follows then becomes the first of a new run.
    taps_.clear();
  }
  taps_.push_back(*video.at);
  if (taps_.size() > kMostTaps) taps_.erase(taps_.begin());
  // The speed goes in because the student taps to the video as it plays now, while BeatSeconds
  // takes the stored tempo and the speed separately.
  const std::optional<int> tempo = TempoFromTaps(taps_, progress_.speed);
  // One tap has no interval to measure, so it gets only a note. Later taps that give no tempo are
  // answered with nothing, and the tempo held before stays.
  if (taps_.size() == 1) return {.note = std::string(texts::kTapOn)};
  if (!tempo) return {};
  progress_.tempo = tempo;
  return {.countIn = CountInNow()};
}

Command Session::Restore(std::optional<double> from) const {
  Command command{.speed = progress_.speed,
                  .loop = progress_.loop,
                  .trainer = false,
                  .mirrored = progress_.mirrored,
                  .watched = progress_.watched,
                  .sections = progress_.sections,
                  .notes = progress_.notes,
                  .pause = progress_.pause,
                  .countIn = CountInNow(),
                  .metronome = progress_.metronome,
                  .view = View{.zoom = progress_.zoom, .centre = progress_.centre},
                  .restore = true};
  // A chosen moment wins over the stored position and starts playing; a negative one becomes 0.
  // Resuming only seeks and shows its note, leaving play unset, so the page decides whether the
  // video runs.
  if (from) {
    command.seekTo = std::max(0.0, *from);
    command.play = true;
    command.note = std::string(texts::kPlayingFrom);
    command.noteTime = command.seekTo;
  } else if (ShouldResume(progress_.position, progress_.duration)) {
    command.seekTo = progress_.position;
    command.note = std::string(texts::kContinuing);
    command.noteTime = progress_.position;
  }
  return WithLooping(command);
}

Command Session::Press(char key, const VideoReport& video) {
  const KeyRow* row = KeyOf(key);
  if (row == nullptr || !KeyWorks(*row, fill_)) return {};
  // Pressed has to run first: both wrappers read progress_ and trainer_ as the key has left them.
  Command command = WithCountIn(WithLooping(Pressed(*row, key, video)));
  // Taps heard at another speed are another tempo's.
  if (command.speed) taps_.clear();
  // Comes after Pressed too, since it compares the command's seek with the loop that is now held.
  FollowPass(command);
  return command;
}

void Session::FollowPass(const Command& command) {
  // A new loop, or a move in the video: the pass under way is whole only
  // from the loop's start.
  if (command.loop || command.seekTo || command.seekBy) {
    const Loop& loop = progress_.loop;
    // Looping() is tested first so that the loop's start is read only when there is one. With a
    // loop from 12.0, a seek to 12.03 counts as its start and one to 12.1 does not. A relative
    // seek, or a loop set without a seek, makes the pass not whole.
    passWhole_ = loop.Looping() && command.seekTo && std::abs(*command.seekTo - *loop.start) < 0.05;
    passSpeed_ = progress_.speed;
  }
  // Keeps the lowest speed of the pass: started at 80, slowed to 70 and raised to 80 again, it
  // still counts as 70.
  if (command.speed) passSpeed_ = std::min(passSpeed_, *command.speed);
}

Command Session::Pressed(const KeyRow& row, char key, const VideoReport& video) {
  switch (row.action) {
    case Action::kSlower:
      // For the three speed keys the speed is told even if it did not change, so a press at the
      // limit still starts the tapped tempo afresh in Press.
      progress_.speed = Slower(progress_.speed);
      return {.speed = progress_.speed};
    case Action::kFaster:
      progress_.speed = Faster(progress_.speed);
      return {.speed = progress_.speed};
    case Action::kNormalSpeed:
      progress_.speed = kNormal;
      return {.speed = progress_.speed};
    case Action::kLoop: {
      // A mark at no place a video has is no mark.
      const std::optional<double> at = VideoSeconds(video.position);
      if (!at) return {};
      progress_.loop = PressLoopKey(progress_.loop, *at);
      // Once both marks are set the video jumps back to the loop's start, which also lets
      // FollowPass count the first pass as whole. A lone mark or a cleared loop moves nothing.
      if (progress_.loop.Looping()) {
        return {.loop = progress_.loop, .seekTo = *progress_.loop.start};
      }
      return {.loop = progress_.loop};
    }
    case Action::kTrainer:
      trainer_ = !trainer_;
      return {.trainer = trainer_};
    case Action::kMirror:
      progress_.mirrored = !progress_.mirrored;
      return {.mirrored = progress_.mirrored};
    case Action::kFrameBack:
    case Action::kFrameForward:
      // Frame steps work only on a paused video; while it plays the key does nothing.
      if (!video.paused) return {};
      return {.seekBy = (row.action == Action::kFrameBack ? -1 : 1) * FrameStep(std::nullopt)};
    case Action::kPlayPause:
      return {.play = video.paused};
    case Action::kBack:
    case Action::kForward:
      return {.seekBy = row.action == Action::kBack ? -kSkipSeconds : kSkipSeconds};
    case Action::kFromTheStart:
      // A video that has ended plays again; one the student paused stays
      // paused.
      progress_.position = 0;
      return {.seekTo = 0.0, .play = video.ended ? std::optional(true) : std::nullopt};
    case Action::kWatched:
      progress_.watched = !progress_.watched;
      return {.watched = progress_.watched};
    case Action::kFullScreen:
      // fill_ is not changed here. It follows Filled, when the page says what it did, so the state
      // stays right if the page does not go along.
      return {.fill = !fill_};
    case Action::kLeaveFullScreen:
      return {.fill = false};
    case Action::kSaveSection: {
      // With no loop, the chapter the video is in, under its title.
      Loop loop = progress_.loop;
      std::string name;
      if (!loop.Looping()) {
        const Chapter* chapter = ChapterAt(chapters_, video.position);
        if (chapter == nullptr) return {.note = std::string(texts::kSetLoopFirst)};
        loop = {.start = chapter->start, .end = chapter->end};
        name = chapter->title;
      }
      // The same marks are not saved twice; the note gives the number they already have. This is
      // checked before a number is sought, so a full list still gets this answer.
      if (const Section* same = LoopingSection(progress_.sections, loop)) {
        return Numbered(texts::kAlreadySection, same->number);
      }
      const std::optional<int> number = NextSectionNumber(progress_.sections);
      if (!number) return {.note = std::string(texts::kSectionsFull)};
      progress_.sections = WithSection(progress_.sections, *number, loop, name);
      return {.sections = progress_.sections};
    }
    case Action::kSetTarget: {
      const Section* looping = LoopingSection(progress_.sections, progress_.loop);
      if (looping == nullptr) return {.note = std::string(texts::kNoSectionForTarget)};
      // The number is copied out because the section found is const; the loop below finds the same
      // one again to change it.
      const int number = looping->number;
      for (Section& s : progress_.sections) {
        if (s.number == number) s.target = progress_.speed;
      }
      Command command = Numbered(
          std::string(texts::kTargetSet) + std::to_string(progress_.speed) + "\u00a0%", number);
      command.sections = progress_.sections;
      return command;
    }
    case Action::kAddNote:
      // Checked before the field opens, so that the student does not write a note that cannot be
      // kept. AddNote checks again when the text arrives.
      if (progress_.notes.size() >= kMostNotes) {
        return {.note = std::string(texts::kNotesFull), .noteMost = static_cast<int>(kMostNotes)};
      }
      return {.askNote = VideoSeconds(video.position).value_or(0)};
    case Action::kShowNotes:
      return {.showNotes = true};
    case Action::kShowChart:
      return {.showChart = true};  // the companion adds the chart from the log
    case Action::kTake:
      // (The companion opens the microphone, lines the take up with the
      // pass and keeps it.)
      if (take_) {
        take_ = false;
        return {.take = takeByHand_ ? TakeKey::kEnd : TakeKey::kDisarm};
      }
      take_ = true;
      // How the take began is remembered, so the next press ends or disarms it correctly even if
      // the loop was set or cleared in between.
      takeByHand_ = !progress_.loop.Looping();
      return {.take = takeByHand_ ? TakeKey::kByHand : TakeKey::kArm};
    case Action::kHearTake:
      return {.hearTake = true};
    case Action::kShowTakes:
      return {.showTakes = true};
    case Action::kTuner:
      // (The companion opens the microphone and gives the readings.) The
      // video pauses while the student tunes; it stays as it is after.
      tuner_ = !tuner_;
      if (tuner_) return {.tunerOn = true, .play = false};
      return {.tunerOn = false};
    case Action::kSearch:
    case Action::kPracticePage:
    case Action::kKeyList:
      return {};  // the window's (PracticeCompanion::windowKey)
    case Action::kPreviousChapter:
    case Action::kNextChapter: {
      if (chapters_.empty()) return {.note = std::string(texts::kNoChapters)};
      const std::optional<double> to = row.action == Action::kPreviousChapter
                                           ? PreviousChapterStart(chapters_, video.position)
                                           : NextChapterStart(chapters_, video.position);
      if (!to) return {};
      return {.seekTo = *to};
    }
    case Action::kSection: {
      // The digit is the section's number: '3' - '0' is 3.
      const int number = key - '0';
      const Section* section = SectionNumbered(progress_.sections, number);
      if (section == nullptr) return Numbered(texts::kNoSuchSection, number);
      // Its own number again ends the section's loop, and the video plays on.
      if (LoopingSection(progress_.sections, progress_.loop) == section) {
        progress_.loop = {};
        return {.loop = progress_.loop, .play = true};
      }
      progress_.loop = LoopOf(*section);
      return {.loop = progress_.loop,
              .countInFirst = progress_.countIn,
              .seekTo = section->start,
              .play = true};
    }
    case Action::kRemoveSection: {
      const Section* looping = LoopingSection(progress_.sections, progress_.loop);
      if (looping == nullptr) return {.note = std::string(texts::kNoSectionLoops)};
      // Only the section goes; its loop stays held and keeps repeating.
      progress_.sections = WithoutSection(progress_.sections, looping->number);
      return {.sections = progress_.sections};
    }
    case Action::kPauseBeforeRepeat:
      progress_.pause = NextPause(progress_.pause);
      return {.pause = progress_.pause};
    case Action::kCountIn:
      progress_.countIn = !progress_.countIn;
      return {.countIn = CountInNow()};
    case Action::kMetronome:
      progress_.metronome = !progress_.metronome;
      // The count-in goes along because it carries the beat in seconds.
      return {
          .countIn = CountInNow(),
          .metronome = progress_.metronome,
          .note = std::string(progress_.metronome ? texts::kMetronomeOn : texts::kMetronomeOff)};
    case Action::kCountInBeats:
      progress_.beats = NextBeats(progress_.beats);
      return {.countIn = CountInNow()};
    case Action::kTapTempo:
      return Tapped(video);
    case Action::kZoom:
      progress_.zoom = NextZoom(progress_.zoom);
      // On the point under the pointer, where it is over the picture.
      progress_.centre = ClampCentre(
          video.pointer ? PointOfPicture(*video.pointer).value_or(PicturePoint{}) : PicturePoint{},
          progress_.zoom);
      return {.view = View{.zoom = progress_.zoom, .centre = progress_.centre}};
    case Action::kWholePicture:
      progress_.zoom = 1.0;
      progress_.centre = {};
      return {.view = View{.zoom = progress_.zoom, .centre = progress_.centre}};
  }
  return {};
}

Command Session::LoopAt(Span span, int speed) {
  // A Span is in milliseconds and a Loop in seconds: 12500 becomes 12.5.
  progress_.loop = {.start = span.startMs / 1000.0, .end = span.endMs / 1000.0};
  progress_.speed = std::clamp(speed, kSlowest, kFastest);
  return WithLooping({.speed = progress_.speed,
                      .loop = progress_.loop,
                      .seekTo = span.startMs / 1000.0,
                      .play = true});
}

Command Session::Drill(Span span, int speed, bool trainer) {
  // Set before the command is built, as WithCountIn reads it for the beat after the pass. LoopAt
  // does not follow the pass itself, so FollowPass is called here, and its seek to the start makes
  // the first pass whole.
  trainer_ = trainer;
  Command command = LoopAt(span, speed);
  command.trainer = trainer_;
  FollowPass(command);
  return WithCountIn(command);
}

Command Session::Panned(PicturePoint centre) {
  const std::optional<PicturePoint> point = PointOfPicture(centre);
  // A point that is no place in the picture leaves the centre where it was, and the page is told
  // that view. A point accepted as it came needs no answer; one moved by the clamp does, so the
  // page can correct itself.
  progress_.centre = ClampCentre(point.value_or(progress_.centre), progress_.zoom);
  if (point && progress_.centre == *point) return {};
  return {.view = View{.zoom = progress_.zoom, .centre = progress_.centre}};
}

Command Session::AddNote(double time, std::string_view text) {
  const std::optional<double> at = VideoSeconds(time);
  const std::string kept = NoteText(text);
  // (The page's field says so before it sends a longer one.)
  if (!at || kept.empty() || CharactersIn(kept) > kLongestNote) return {};
  if (progress_.notes.size() >= kMostNotes) {
    return {.note = std::string(texts::kNotesFull), .noteMost = static_cast<int>(kMostNotes)};
  }
  progress_.notes = WithNote(std::move(progress_.notes), {.time = *at, .text = kept});
  return {.notes = progress_.notes};
}

Command Session::RemoveNote(std::size_t index, double time) {
  // The time has to equal the stored one exactly, so the page must send back the value it was
  // given. The index is tested first, which keeps the lookup within the list.
  if (index >= progress_.notes.size() || progress_.notes[index].time != time) return {};
  progress_.notes.erase(progress_.notes.begin() + static_cast<long>(index));
  return {.notes = progress_.notes};
}

Command Session::Chapters(std::vector<Chapter> chapters) {
  chapters_ = std::move(chapters);
  return {.chapters = chapters_};
}

Command Session::PassCompleted() {
  const Loop& loop = progress_.loop;
  // Recorded before the trainer steps, so the pass gets the speed it was played at and not the
  // next one. A pass joined midway records nothing.
  if (passWhole_ && loop.Looping()) {
    // In milliseconds, within the longest video: an int holds them.
    const auto ms = [](double seconds) {
      return static_cast<int>(std::lround(std::clamp(seconds, 0.0, kLongestVideoSeconds) * 1000));
    };
    wholePass_ = WholePass{.span = {ms(*loop.start), ms(*loop.end)}, .speed = passSpeed_};
  }
  // The next pass plays from the loop's start.
  passWhole_ = loop.Looping();
  Command command;
  if (trainer_) {
    const int speed = TrainerSpeedAfterPass(progress_.speed);
    // At the trainer's last step the speed no longer changes, and no speed is told.
    if (speed != progress_.speed) {
      progress_.speed = speed;
      command.speed = speed;
    }
  }
  // Starts the next pass's lowest speed from the speed it will play at, after the trainer's step.
  passSpeed_ = progress_.speed;
  if (command.speed) taps_.clear();
  return WithCountIn(command);
}

Command Session::Report(const VideoReport& video) {
  // What the page says is taken where it can be a video's: a place or a
  // length past any video's is left out, not kept to be refused later.
  const std::optional<double> position = VideoSeconds(video.position);
  const std::optional<double> duration =
      video.duration ? VideoSeconds(*video.duration) : std::nullopt;
  // A length of 0 is treated as unknown, and the length kept from earlier reports stays.
  const std::optional<double> length = duration && *duration > 0 ? duration : std::nullopt;
  if (position) progress_.position = *position;
  if (length) progress_.duration = length;
  // The mark is told once, when it turns on; later reports find it set and answer nothing. An
  // unusable position counts as 0 here, while the stored position stays.
  if (!progress_.watched && CountsAsWatched(position.value_or(0), length, video.ended)) {
    progress_.watched = true;
    return {.watched = true};
  }
  return {};
}

}  // namespace corvanta::practice
