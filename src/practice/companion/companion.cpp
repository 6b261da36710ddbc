#include "companion/companion.h"

#include <wx/window.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <utility>

#include "core/file_url.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "practice/chapters.h"
#include "practice/keys.h"
#include "practice/protocol.h"
#include "practice/script.h"
#include "practice/texts.h"
#include "practice/video_file.h"
#include "takes/folder.h"
#include "takes/limits.h"
#include "takes/listing.h"
#include "takes/names.h"

namespace corvanta {
namespace {

constexpr int kTakeEveryMs = 150;
// How long after a lesson's page has loaded its video may still be
// reported (the script's message, or the next take on Windows' engine):
// keys pressed until then wait for it.
constexpr int kVideoLateMs = 1500;
// Keys kept for a video still to come, at most.
constexpr std::size_t kMostKeptKeys = 16;

// The clicks for an engine that plays them only from files: written to
// `folder` where they are not there as they should be. Without them the
// count-in still counts, silently.
practice::ClickSounds ClicksAsFiles(const std::string& folder) {
  if (folder.empty()) return practice::EmbeddedClicks();
  std::string urls[2];
  const std::string_view names[2] = {practice::kAccentClick, practice::kClick};
  for (int i = 0; i < 2; ++i) {
    const std::string path = folder + "/" + std::string(names[i]);
    const std::string bytes(practice::EmbeddedSound(names[i]));
    const platform::FileContents there = platform::ReadRegularFile(path, bytes.size() + 1);
    if (there.bytes == bytes || platform::WriteFileAtomically(path, bytes).empty()) {
      urls[i] = FileUrlFromPath(path);
    }
  }
  return practice::EmbeddedClicks(urls[0], urls[1]);
}

// "0:12–0:20 at 80 %", as the badge and the notes name a take.
std::string TakeWords(const takes::Take& take) {
  return takes::TakeSpanText(take) + " at " + std::to_string(take.speed) + " %";
}

}  // namespace

PracticeCompanion::PracticeCompanion(PageView& view, store::CourseStore* store,
                                     std::string courseFolder, bool windowsEngine,
                                     const std::string& soundFolder, practice::Bindings bindings)
    : view_(view),
      store_(store),
      course_(std::move(courseFolder)),
      windowsEngine_(windowsEngine),
      clicks_(windowsEngine ? ClicksAsFiles(soundFolder) : practice::EmbeddedClicks()),
      bindings_(std::move(bindings)) {
  // Made for each page asked for, so that the page's reports say which
  // page load they come from.
  view_.AddPageScript([this] { return practice::PageScript(load_, page_, clicks_, bindings_); });
  view_.OnScriptMessage([this](const std::string& json) { Message(json); });
  view_.OnLoaded([this](const std::string& shown) {
    // A page the student went to from the lesson's (a link) is not the
    // lesson's: its video, if any, gets none of the lesson's practice.
    if (!SamePage(shown, page_)) hasVideo_ = false;
    // Once the lesson's page is there, a video it has reports itself soon.
    if (awaitingVideo_ && view_.RequestedPageLoaded() && !lateTimer_.IsRunning()) {
      lateTimer_.StartOnce(kVideoLateMs);
    }
  });
  saveTimer_.SetOwner(&timers_);
  takeTimer_.SetOwner(&timers_);
  lateTimer_.SetOwner(&timers_);
  timers_.Bind(wxEVT_TIMER, [this](wxTimerEvent& event) {
    if (event.GetId() == saveTimer_.GetId()) {
      Save();
      return;
    }
    if (event.GetId() == lateTimer_.GetId()) {
      // No video came: the keys were for none.
      awaitingVideo_ = false;
      keptKeys_.clear();
      return;
    }
    view_.RunScript(practice::TakeScript(), [this](std::optional<std::string> json) {
      if (!json) return;
      for (const std::string& message : practice::ReadQueuedEvents(*json)) Message(message);
    });
  });
  if (windowsEngine_) takeTimer_.Start(kTakeEveryMs);
}

PracticeCompanion::~PracticeCompanion() {
  tuner_.Stop();
  recorder_.Cancel();
  saveTimer_.Stop();
  takeTimer_.Stop();
  lateTimer_.Stop();
}

void PracticeCompanion::PageAsked(const std::string& path, bool lesson) {
  if (hasVideo_) trainerWasOn_ = session_.Trainer();
  drill_.reset();
  // The lesson left is logged as far as it went.
  Log();
  counter_.Playing(false, std::chrono::steady_clock::now());
  Save();
  if (session_.FullScreen() && fullScreenChanged) fullScreenChanged(false);
  // The tuner and a take were the page's: the microphone closes with them
  // (a take not finished is dropped).
  tuner_.Stop();
  recorder_.Cancel();
  pageOffsetMs_.reset();
  hearing_ = Hearing::kOff;
  player_->Stop();
  tuning_ = tuner::kStandardTuning;
  ++load_;
  page_ = FileUrlFromPath(path);
  lesson_ = lesson ? LessonKey(path, course_) : std::string();
  hasVideo_ = false;
  sourceMended_ = false;
  awaitingVideo_ = lesson;
  keptKeys_.clear();
  playFrom_.reset();
  lateTimer_.Stop();
  LessonProgress start;
  if (store_ != nullptr && !lesson_.empty()) {
    const auto& lessons = store_->Progress().lessons;
    if (const auto it = lessons.find(lesson_); it != lessons.end()) start = it->second;
  }
  session_ = practice::Session(start);
}

bool PracticeCompanion::WindowKey(char key) {
  const practice::KeyRow* row = practice::KeyOf(key);
  // A key that is not the room's now (Esc outside full screen) is the
  // window's own.
  if (row == nullptr || !practice::KeyWorks(*row, session_.FullScreen())) return false;
  if (!hasVideo_) {
    // A key pressed the moment a lesson is chosen is for its video, which
    // the page has not reported yet: it waits for it.
    if (!awaitingVideo_) return false;
    if (keptKeys_.size() < kMostKeptKeys) keptKeys_.push_back(key);
    return true;
  }
  // The page reports the key back with where the video is this moment, as
  // if it had been pressed there.
  view_.RunScript(practice::KeyScript(key, load_), [](std::optional<std::string>) {});
  return true;
}

void PracticeCompanion::Drill(practice::Span span, int speed) {
  if (lesson_.empty()) return;
  drill_ = Drilled{span, speed};
}

void PracticeCompanion::PlayFrom(double seconds) {
  if (lesson_.empty()) return;
  if (hasVideo_) {
    Apply({.seekTo = seconds,
           .play = true,
           .note = std::string(practice::texts::kPlayingFrom),
           .noteTime = seconds});
  } else {
    playFrom_ = seconds;
  }
}

bool PracticeCompanion::TakeFullScreenRequest(bool on) {
  if (!hasVideo_) return false;
  // The engine's end of full screen is the page's own doing as it fills
  // the window instead; the page says when the student ends that.
  if (on && !session_.FullScreen()) Apply({.fill = true});
  return true;
}

void PracticeCompanion::CloseOverVideo() {
  if (!hasVideo_) return;
  practice::Command command{.closeChart = true};
  StopHearing(command);
  Apply(command);
  CloseTuner();
}

std::vector<practice::TakeRow> PracticeCompanion::TakeRows() {
  std::vector<practice::TakeRow> rows;
  if (store_ == nullptr) return rows;
  const std::string folder = store_->TakesFolder();
  for (const takes::Take& take : takes::LessonTakesNewestFirst(store_->Takes(), lesson_)) {
    rows.push_back({.id = take.id, .text = takes::TakeRowText(take, takes::StateOf(folder, take))});
  }
  return rows;
}

void PracticeCompanion::HearKey() {
  practice::Command command;
  if (hearing_ == Hearing::kTake) {
    hearing_ = Hearing::kInTurn;
    command.hearing = std::string(practice::texts::kHearingInTurn) + TakeWords(heard_);
    Apply(command);
    return;
  }
  if (hearing_ == Hearing::kInTurn) {
    StopHearing(command);
    Apply(command);
    return;
  }
  // The last take of the section that loops (with none, of the lesson).
  const LessonProgress& now = session_.Progress();
  std::optional<practice::Span> looping;
  if (now.loop.Looping()) {
    looping = practice::Span{static_cast<int>(std::lround(*now.loop.start * 1000)),
                             static_cast<int>(std::lround(*now.loop.end * 1000))};
  }
  const std::optional<takes::Take> last =
      store_ != nullptr ? takes::LastTakeToHear(store_->Takes(), lesson_, looping) : std::nullopt;
  if (!last) {
    Apply({.note = std::string(practice::texts::kNoTakeHere)});
    return;
  }
  Hear(*last);
}

void PracticeCompanion::Hear(const takes::Take& take) {
  if (!take.span) {
    // A take begun by hand has no pass: it plays over the video from its
    // start.
    if (const std::string why = player_->Play(takes::TakePath(store_->TakesFolder(), take));
        !why.empty()) {
      Apply({.note = std::string(practice::texts::kTakeNotKept) + why});
      return;
    }
    Apply({.seekTo = take.fromMs / 1000.0, .play = true});
    return;
  }
  if (const std::string folder = store_ != nullptr ? store_->TakesFolder() : "";
      takes::StateOf(folder, take) != takes::FileState::kThere) {
    const bool missing = takes::StateOf(folder, take) == takes::FileState::kMissing;
    Apply({.note = std::string(missing ? practice::texts::kTakeMissing
                                       : practice::texts::kTakeDamaged) +
                   TakeWords(take)});
    return;
  }
  heard_ = take;
  hearing_ = Hearing::kTake;
  heardPasses_ = 0;
  // Its own pass, at its own speed: the pass's start (told by the page)
  // starts the take.
  practice::Command command = session_.LoopAt(*take.span, take.speed);
  command.hearing = std::string(practice::texts::kHearingTake) + TakeWords(take);
  Apply(command);
}

void PracticeCompanion::HearPass() {
  ++heardPasses_;
  const bool theTakes = takes::PassIsTheTakes(hearing_ == Hearing::kInTurn, heardPasses_);
  player_->Stop();
  if (!theTakes) {
    Apply({.muted = false});
    return;
  }
  const std::string why = player_->Play(takes::TakePath(store_->TakesFolder(), heard_));
  if (!why.empty()) {
    practice::Command command{.note = std::string(practice::texts::kTakeDamaged) + why};
    StopHearing(command);
    Apply(command);
    return;
  }
  Apply({.muted = true});
}

void PracticeCompanion::StopHearing(practice::Command& command) {
  if (hearing_ == Hearing::kOff) return;
  hearing_ = Hearing::kOff;
  player_->Stop();
  command.muted = false;
  command.hearing = "";
}

void PracticeCompanion::CloseTuner() {
  if (!session_.TunerOn()) return;
  session_.TunerClosed();
  tuner_.Stop();
  Apply({.tunerOn = false});
}

void PracticeCompanion::Calibrate(int tries) {
  if (tries <= 0) return;
  const std::int64_t sent = platform::SteadyNow();
  const int load = load_;
  view_.RunScript(
      "String(window.performance && window.performance.now ? "
      "window.performance.now() : -1)",
      [this, sent, load, tries](std::optional<std::string> answer) {
        const std::int64_t back = platform::SteadyNow();
        if (load != load_ || !answer) return;
        char* end = nullptr;
        const double page = std::strtod(answer->c_str(), &end);
        if (end == answer->c_str() || !(page >= 0)) return;
        const double trip = static_cast<double>(back - sent) / 1000;
        const double middle = static_cast<double>(sent + back) / 2000;
        if (!pageOffsetMs_ || trip < offsetTrip_) {
          pageOffsetMs_ = page - middle;
          offsetTrip_ = trip;
        }
        Calibrate(tries - 1);
      });
}

std::int64_t PracticeCompanion::SteadyOfPage(double pageMs) const {
  // Unmeasured yet: the report is taken as just sent.
  if (!pageOffsetMs_) return platform::SteadyNow();
  return static_cast<std::int64_t>(std::llround((pageMs - *pageOffsetMs_) * 1000));
}

void PracticeCompanion::TakeTurned(practice::Command& command) {
  using practice::TakeKey;
  const TakeKey key = *command.take;
  command.take.reset();
  if (key == TakeKey::kDisarm) {
    recorder_.Cancel();
    command.recording = "";
    command.note = std::string(practice::texts::kTakeDisarmed);
    return;
  }
  if (key == TakeKey::kEnd) {
    recorder_.End();
    return;
  }
  const LessonProgress& now = session_.Progress();
  takes::Take take;
  take.lesson = lesson_;
  take.speed = now.speed;
  take.day = practice::Today();
  if (key == TakeKey::kArm && now.loop.Looping()) {
    take.span = practice::Span{static_cast<int>(std::lround(*now.loop.start * 1000)),
                               static_cast<int>(std::lround(*now.loop.end * 1000))};
  }
  const double seconds =
      take.span ? (*now.loop.end - *now.loop.start) * 100 / now.speed : takes::kLongestTakeByHand;
  const bool kept = store_ != nullptr && store_->Kept();
  const takes::Refusal refusal = takes::WhyNotRecord(
      kept ? store_->Takes() : std::vector<takes::Take>{}, lesson_, take.span,
      static_cast<std::int64_t>(seconds * static_cast<double>(takes::BytesASecond({}))), kept);
  if (refusal == takes::Refusal::kNone) {
    const std::string failure = recorder_.Arm();
    if (failure.empty()) {
      take_ = take;
      if (key == TakeKey::kByHand) {
        // (Its start is now; its place in the video, where the video is.)
        take_.fromMs = static_cast<int>(std::lround(session_.Progress().position * 1000));
        PassStarted(-1);
        command.recording = std::string(practice::texts::kRecordingTake) + TakeWords(take_);
        if (!recorder_.Recording()) command.recording = "";
      } else {
        Calibrate(8);
        command.recording = std::string(practice::texts::kTakeArmed) + TakeWords(take_);
      }
      return;
    }
    command.note = failure;
  } else if (refusal == takes::Refusal::kNotKept && store_ != nullptr) {
    // (A database of a later version, or one that cannot be written.)
    command.note =
        std::string(practice::texts::kTakeNotKept) + "the course's database is not written";
  } else {
    command.note = takes::RefusalText(refusal);
  }
  session_.TakeEnded();
}

void PracticeCompanion::PassStarted(double pageMs) {
  if (!recorder_.Armed() || recorder_.Recording() || store_ == nullptr) return;
  const bool byHand = !take_.span;
  const std::string folder = store_->TakesFolder();
  const std::string madeFolder = platform::MakeFolders(folder);
  const std::vector<takes::Take> kept = store_->Takes();
  take_.recordedAtMs = std::chrono::duration_cast<std::chrono::milliseconds>(
                           std::chrono::system_clock::now().time_since_epoch())
                           .count();
  take_.file = takes::TakeFileName(take_, [&](const std::string& name) {
    for (const takes::Take& other : kept) {
      if (other.file == name) return true;
    }
    return platform::StampOf(folder + "/" + name).size >= 0;
  });
  const double seconds =
      byHand ? takes::kLongestTakeByHand
             : static_cast<double>(take_.span->endMs - take_.span->startMs) / 10.0 / take_.speed;
  const std::string error =
      madeFolder.empty()
          ? recorder_.Begin(folder + "/" + take_.file,
                            byHand ? platform::SteadyNow() : SteadyOfPage(pageMs), seconds, byHand,
                            [this, load = load_, take = take_](const TakeRecorder::Result& result) {
                              if (load == load_) TakeEnded(take, result);
                            })
          : madeFolder;
  if (!error.empty()) {
    recorder_.Cancel();
    session_.TakeEnded();
    Apply({.recording = "", .note = std::string(practice::texts::kTakeNotKept) + error});
    return;
  }
  if (!byHand)
    Apply({.recording = std::string(practice::texts::kRecordingTake) + TakeWords(take_)});
}

void PracticeCompanion::TakeEnded(const takes::Take& recorded, const TakeRecorder::Result& result) {
  session_.TakeEnded();
  practice::Command command{.recording = ""};
  takes::Take take = recorded;
  take.seconds = result.seconds;
  take.bytes = result.bytes;
  std::string error = result.error;
  if (error.empty() && store_ != nullptr && store_->AddTake(take, error) == 0) {
    takes::RemoveTakeFile(store_->TakesFolder(), take);
  }
  if (!error.empty()) {
    command.note = std::string(practice::texts::kTakeNotKept) + error;
  } else {
    command.note =
        std::string(result.cut ? practice::texts::kTakeCut : practice::texts::kTakeKept) +
        TakeWords(take);
  }
  Apply(command);
}

void PracticeCompanion::TunerTurned(practice::Command& command) {
  if (!*command.tunerOn) {
    tuner_.Stop();
    return;
  }
  const int load = load_;
  const std::string failure = tuner_.Start(tuning_, [this, load](const tuner::View& view) {
    if (load == load_ && hasVideo_) Apply({.tuner = view});
  });
  if (failure.empty()) {
    command.tuner = tuner::ViewOf(std::nullopt, tuning_);
    return;
  }
  // Nothing else changes: the video plays on as it did.
  session_.TunerClosed();
  command = {.note = std::string(practice::texts::kNoMicrophone)};
}

void PracticeCompanion::LeaveFullScreen() {
  if (!session_.FullScreen()) return;
  session_.Filled(false);
  Apply({.fill = false});
}

void PracticeCompanion::Message(const std::string& json) {
  const std::optional<practice::PageEvent> event = practice::ReadPageEvent(json);
  // A page left, or one the student went to from the lesson's page, has no
  // say in the lesson's practice.
  if (!event || event->load != load_) return;
  using Kind = practice::PageEvent::Kind;
  if (event->kind == Kind::kReady) {
    // (Ready once more from this page load is the lesson's page in a new
    // document, its engine started again: its video starts afresh and gets
    // the lesson's practice again, from where the lesson was.)
    if (!SamePage(event->page, page_)) return;
  } else if (!hasVideo_) {
    return;
  }
  switch (event->kind) {
    case Kind::kReady:
      hasVideo_ = true;
      awaitingVideo_ = false;
      lateTimer_.Stop();
      {
        // (A tuning the tuner cannot read is the standard one; the checker
        // tells the publisher.)
        const tuner::TuningReading tuning = tuner::ParseTuning(event->tuning);
        tuning_ = event->tuning.empty() || !tuning.tuning ? tuner::kStandardTuning : *tuning.tuning;
      }
      restored_ = session_.Restore(std::exchange(playFrom_, std::nullopt));
      Apply(restored_);
      if (const std::optional<Drilled> drill = std::exchange(drill_, std::nullopt)) {
        Apply(session_.Drill(drill->span, drill->speed, trainerWasOn_));
      }
      Apply(session_.Chapters(ReadChaptersOf(event->chapters)));
      if (store_ != nullptr) store_->SetLastPlayed(lesson_);
      for (const char key : std::exchange(keptKeys_, {})) WindowKey(key);
      break;
    case Kind::kKey:
      if (const practice::KeyRow* row = practice::KeyOf(event->key);
          row != nullptr && row->window) {
        if (windowKey) windowKey(row->action);
        break;
      }
      {
        practice::Command command = session_.Press(event->key, event->video);
        if (command.tunerOn) TunerTurned(command);
        if (command.take) TakeTurned(command);
        if (command.hearTake) {
          command.hearTake = false;
          HearKey();
        }
        if (command.showTakes) {
          command.showTakes = false;
          command.takes = TakeRows();
        }
        if (command.showChart) {
          // The lesson's practice as logged, this run's up to now among it.
          Log();
          const practice::CourseLog known =
              store_ != nullptr ? store_->Log() : practice::CourseLog{};
          const auto it = known.lessons.find(lesson_);
          const practice::TakeDays takeDays =
              store_ != nullptr ? takes::TakeDaysOf(store_->Takes()) : practice::TakeDays{};
          const auto taken = takeDays.find(lesson_);
          command.chart = practice::ChartOf(
              it != known.lessons.end() ? it->second : practice::LessonLog{}, known,
              practice::Today(),
              taken != takeDays.end() ? taken->second
                                      : std::map<practice::Span, std::vector<practice::Day>>{});
        }
        const bool sections = command.sections.has_value();
        Apply(command);
        if (sections && sectionsChanged) sectionsChanged();
      }
      break;
    case Kind::kPass:
      Apply(session_.PassCompleted());
      Log();
      break;
    case Kind::kPassStart:
      if (event->video.at) PassStarted(*event->video.at);
      if (hearing_ != Hearing::kOff) HearPass();
      break;
    case Kind::kHearTake:
    case Kind::kRemoveTake: {
      if (store_ == nullptr) break;
      const std::vector<takes::Take> all = store_->Takes();
      const auto it = std::find_if(all.begin(), all.end(), [&](const takes::Take& t) {
        return t.id == event->take && t.lesson == lesson_;
      });
      if (it == all.end()) {
        Apply({.takes = TakeRows()});  // (the list changed meanwhile)
        break;
      }
      if (event->kind == Kind::kHearTake) {
        Hear(*it);
        break;
      }
      const std::string why = store_->RemoveTake(it->id);
      Apply({.takes = TakeRows(),
             .note = why.empty() ? std::string(practice::texts::kTakeRemoved)
                                 : std::string(practice::texts::kTakeNotKept) + why});
      break;
    }
    case Kind::kProgress:
      counter_.Playing(!event->video.paused && !event->video.ended,
                       std::chrono::steady_clock::now());
      Apply(session_.Report(event->video));
      Log();
      break;
    case Kind::kError: {
      platform::RealFileSystem files;
      const practice::VideoFile file = practice::FindVideoFile(event->source, course_, files);
      // A file named in another letter case plays, as it would on Windows:
      // once for each page load (if it fails as it is, its bytes are at fault).
      // (The same fault told again while the mended file loads is no news.)
      if (file.found == practice::VideoFile::Found::kOtherCase) {
        if (std::exchange(sourceMended_, true)) break;
        // The lesson as its page came: the video that could not play may
        // have told a place of 0 since.
        practice::Command again = restored_;
        again.videoSource = file.address;
        again.note.clear();
        Apply(again);
        break;
      }
      Apply(
          {.note = practice::VideoErrorText(windowsEngine_, event->source, event->errorCode, file),
           .noteStays = true});
      break;
    }
    case Kind::kFill:
      if (event->on == session_.FullScreen()) break;
      session_.Filled(event->on);
      if (fullScreenChanged) fullScreenChanged(event->on);
      break;
    case Kind::kView:
      Apply(session_.Panned(event->centre));
      break;
    case Kind::kNote:
      Apply(session_.AddNote(event->time, event->text));
      break;
    case Kind::kRemoveNote:
      Apply(session_.RemoveNote(event->index, event->time));
      break;
  }
  Keep();
}

std::vector<practice::Chapter> PracticeCompanion::ReadChaptersOf(const std::string& address) const {
  if (address.empty()) return {};
  const std::optional<std::string> path = practice::ChaptersPath(address, course_);
  if (!path) return {};
  const platform::FileContents file =
      platform::ReadRegularFile(*path, practice::kMostChapterFileBytes);
  if (file.status != platform::FileContents::Status::kRead) return {};
  return practice::ReadChapters(file.bytes).chapters;
}

void PracticeCompanion::Apply(const practice::Command& command) {
  if (command == practice::Command{}) return;
  if (command.watched && watchedChanged) watchedChanged(*command.watched);
  // The note's field and the notes' list take the keyboard: the page does,
  // wherever the focus was in the window.
  if (command.askNote || command.showNotes || command.takes) view_.Window()->SetFocus();
  view_.RunScript(practice::CommandScript(command, load_), [](std::optional<std::string>) {});
}

void PracticeCompanion::Keep() {
  if (store_ == nullptr || lesson_.empty()) return;
  store_->Update(lesson_, session_.Progress());
  // Whatever changed reaches the file within a few seconds, whether the
  // video plays or stands (a section saved, the pause, the zoom).
  if (store_->Dirty() && !saveTimer_.IsRunning())
    saveTimer_.StartOnce(static_cast<int>(saveDelay_.count()));
}

void PracticeCompanion::Save() {
  const auto started = std::chrono::steady_clock::now();
  Log();
  if (store_ != nullptr) store_->Save();
  saveDelay_ = practice::WriteDelay(std::chrono::duration_cast<std::chrono::microseconds>(
      std::chrono::steady_clock::now() - started));
}

void PracticeCompanion::Minimised(bool minimised) {
  counter_.Minimised(minimised, std::chrono::steady_clock::now());
}

void PracticeCompanion::Log() {
  const double seconds = counter_.Take(std::chrono::steady_clock::now());
  const std::optional<practice::Session::WholePass> pass = session_.TakeWholePass();
  if (store_ == nullptr || lesson_.empty()) return;
  const practice::Day today = practice::Today();
  store_->AddTime(lesson_, today, seconds);
  if (pass) store_->AddPass(lesson_, today, pass->span, pass->speed);
  if (store_->Dirty() && !saveTimer_.IsRunning())
    saveTimer_.StartOnce(static_cast<int>(saveDelay_.count()));
}

}  // namespace corvanta
