#pragma once

#include <wx/event.h>
#include <wx/timer.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "pageview/pageview.h"
#include "platform/sound_player.h"
#include "practice/bindings.h"
#include "practice/lesson_session.h"
#include "practice/log.h"
#include "practice/practice_counter.h"
#include "practice/save_pace.h"
#include "practice/sounds.h"
#include "sound_companion/take_recorder.h"
#include "sound_companion/tuner_listener.h"
#include "store/course_store.h"

namespace corvanta {

// The practice room's window glue: it gives each lesson's video page in the
// main window's page view its practice script, answers what the page
// reports with the session's rules, and keeps the lesson's progress.
// Without a store (--no-progress) it keeps nothing.
class PracticeCompanion {
 public:
  // `windowsEngine`: the view shows pages with Windows' engine, which sends
  // no messages (the page's reports are asked for on a timer), plays
  // other formats and has no Web Audio: the count-in's clicks are written
  // to `soundFolder` for its pages to play.
  // `bindings`: the student's own keys, which the page's script hears.
  PracticeCompanion(PageView& view, store::CourseStore* store, std::string courseFolder,
                    bool windowsEngine, const std::string& soundFolder = {},
                    practice::Bindings bindings = {});
  ~PracticeCompanion();
  PracticeCompanion(const PracticeCompanion&) = delete;
  PracticeCompanion& operator=(const PracticeCompanion&) = delete;

  // The view is about to be asked for the page at `path`: a lesson's video
  // page (`lesson`), or a page of no lesson. From now on only that page
  // load's reports count: the page being left may still play and report.
  void PageAsked(const std::string& path, bool lesson);
  // A practice key pressed in the window outside the page (as keys.h names
  // it): true when the page has a video and so takes it, or when a
  // lesson's page is still to report its video (the key then waits for it).
  bool WindowKey(char key);
  // The page asks the engine for full screen (its video's own button), or
  // the engine ends it. A page with the practice video fills the window
  // itself instead, so that the bar stays over the video: true when the
  // request is taken so (the engine then leaves the window alone).
  bool TakeFullScreenRequest(bool on);
  // The student ends the full screen at the window (Esc wherever the focus
  // is): the page's video gives the window back.
  void LeaveFullScreen();
  // Esc at the window out of full screen: what shows over the video for a
  // moment (the chart) goes.
  void CloseOverVideo();
  // Writes what changed now (a lesson change, the program's end).
  void Save();
  // The main window was minimised, or came back: practice time stops
  // counting while it is.
  void Minimised(bool minimised);
  // The lesson's video is to play from `seconds` (a chapter or a note that
  // search found) rather than where it was left: now, if the page asked
  // for last has its video, or as soon as it reports it.
  void PlayFrom(double seconds);
  // The lesson asked for next loops `span` from its start at `speed` once
  // its video is there (a section of the plan for today), with the
  // trainer as the student last had it.
  void Drill(practice::Span span, int speed);

  // The lesson's watched mark changed (or was restored with the lesson).
  std::function<void(bool watched)> watchedChanged;
  // A key of the main window's was pressed in the page (the page's script
  // hands those on): the window's to carry out.
  std::function<void(practice::Action action)> windowKey;
  // The page's video fills the window now, or gives it back: the window
  // goes full screen with the page view alone in it, or back.
  std::function<void(bool on)> fullScreenChanged;
  // The student saved, removed or aimed a section of the lesson.
  std::function<void()> sectionsChanged;

 private:
  void Message(const std::string& json);
  void Apply(const practice::Command& command);
  // The chapters of the file at `address` (what the page's track names),
  // where it is a chapters file of the course.
  std::vector<practice::Chapter> ReadChaptersOf(const std::string& address) const;
  void Keep();
  // The practice time counted so far, and the pass just played whole, go
  // to the log.
  void Log();
  // The key u opened the tuner (the microphone with it) or closed it; a
  // microphone that cannot be had closes it again, and says so.
  void TunerTurned(practice::Command& command);
  void CloseTuner();
  // The key r: a take armed, disarmed, begun or ended by hand.
  void TakeTurned(practice::Command& command);
  // The lesson's loop went back to its start at `pageMs` (the page's clock):
  // an armed take records from there.
  void PassStarted(double pageMs);
  void TakeEnded(const takes::Take& take, const TakeRecorder::Result& result);
  // Shift+R, the list's Enter: the take heard over its pass, then in turn
  // with the lesson's, then no more; Esc ends it.
  void HearKey();
  void Hear(const takes::Take& take);
  void StopHearing(practice::Command& command);
  void HearPass();
  // The lesson's takes as the list shows them, newest first.
  std::vector<practice::TakeRow> TakeRows();
  // The page's clock against the steady one, measured by asking the page.
  void Calibrate(int tries);
  std::int64_t SteadyOfPage(double pageMs) const;

  PageView& view_;
  store::CourseStore* store_;
  practice::PracticeCounter counter_;
  std::string course_;
  bool sourceMended_ = false;   // this page load's video is at its name as on disk
  practice::Command restored_;  // what this page load's video was given when it came
  bool windowsEngine_;
  std::string lesson_;  // the lesson's key, "" for a page of no lesson
  int load_ = 0;        // the page load whose reports count: one a page asked for
  std::string page_;    // that page's address
  practice::Session session_;
  practice::ClickSounds clicks_;
  practice::Bindings bindings_;
  bool hasVideo_ = false;
  bool awaitingVideo_ = false;  // a lesson's page that has not reported its video yet
  std::vector<char> keptKeys_;  // keys pressed meanwhile, for that video
  struct Drilled {
    practice::Span span;
    int speed;
  };
  std::optional<Drilled> drill_;
  bool trainerWasOn_ = false;                      // in the last lesson left
  std::optional<double> playFrom_;                 // where that video is to start, once
  tuner::Tuning tuning_ = tuner::kStandardTuning;  // as the lesson's page names it
  TunerListener tuner_;
  TakeRecorder recorder_;
  takes::Take take_;  // the take armed or recording
  enum class Hearing { kOff, kTake, kInTurn };
  Hearing hearing_ = Hearing::kOff;
  takes::Take heard_;  // the take heard
  int heardPasses_ = 0;
  std::unique_ptr<platform::SoundPlayer> player_ = platform::SystemSoundPlayer();
  // The page's clock's milliseconds, less the steady clock's, as the best
  // measurement so far tells (its round trip the shortest).
  std::optional<double> pageOffsetMs_;
  double offsetTrip_ = 0;
  wxEvtHandler timers_;
  wxTimer saveTimer_;  // at most every few seconds while something changes
  std::chrono::milliseconds saveDelay_ = practice::kWriteEvery;
  wxTimer takeTimer_;  // where the engine has no messages: asks for them
  wxTimer lateTimer_;  // how long a loaded lesson's page may take to report its video
};

}  // namespace corvanta
