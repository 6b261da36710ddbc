#pragma once

#include <wx/event.h>
#include <wx/timer.h>

#include <functional>
#include <string>

#include "pageview/pageview.h"
#include "practice/progress.h"
#include "practice/session.h"

namespace corvanta {

// The practice room's window glue: it gives each lesson's video page in the
// main window's page view its practice script, answers what the page
// reports with the session's rules, and keeps the lesson's progress.
// Without a store (--no-progress) it keeps nothing.
class PracticeCompanion {
 public:
  // `windowsEngine`: the view shows pages with Windows' engine, which sends
  // no messages (the page's reports are asked for on a timer) and plays
  // other formats.
  PracticeCompanion(PageView& view, ProgressStore* store, std::string courseFolder,
                    bool windowsEngine);
  ~PracticeCompanion();
  PracticeCompanion(const PracticeCompanion&) = delete;
  PracticeCompanion& operator=(const PracticeCompanion&) = delete;

  // The view is asked for a page: a lesson's video page (its path), or a
  // page of no lesson ("").
  void PageAsked(const std::string& videoPage);
  // A practice key pressed in the window outside the page (as keys.h names
  // it): true when the page has a video and so takes it.
  bool WindowKey(char key);
  // The page asks the engine for full screen (its video's own button), or
  // the engine ends it. A page with the practice video fills the window
  // itself instead, so that the bar stays over the video: true when the
  // request is taken so (the engine then leaves the window alone).
  bool TakeFullScreenRequest(bool on);
  // Writes what changed now (a lesson change, the program's end).
  void Save();

  // The lesson's watched mark changed (or was restored with the lesson).
  std::function<void(bool watched)> watchedChanged;
  // The page's video fills the window now, or gives it back: the window
  // goes full screen with the page view alone in it, or back.
  std::function<void(bool on)> fullScreenChanged;

 private:
  void Message(const std::string& json);
  void Apply(const practice::Command& command);
  void Keep();

  PageView& view_;
  ProgressStore* store_;
  std::string course_;
  bool windowsEngine_;
  std::string lesson_;  // the lesson's key, "" for a page of no lesson
  practice::Session session_;
  bool hasVideo_ = false;
  wxEvtHandler timers_;
  wxTimer saveTimer_;  // at most every few seconds while a video plays
  wxTimer takeTimer_;  // where the engine has no messages: asks for them
};

}  // namespace corvanta
