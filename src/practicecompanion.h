#pragma once

#include <wx/timer.h>

#include <functional>
#include <string>

#include "core/practice_session.h"
#include "core/progress.h"
#include "pageview/pageview.h"

namespace corvanta {

// The practice companion of the main window's page view: it gives each
// lesson's video page its practice script, answers what the page reports
// with the session's rules, and keeps the lesson's progress. Without a
// store (--no-progress) it keeps nothing.
class PracticeCompanion {
 public:
  PracticeCompanion(PageView& view, ProgressStore* store, std::string courseFolder,
                    bool windowsEngine);
  ~PracticeCompanion();
  PracticeCompanion(const PracticeCompanion&) = delete;
  PracticeCompanion& operator=(const PracticeCompanion&) = delete;

  // The view is asked for a page: a lesson's video page (its path), or a
  // page of no lesson ("").
  void PageAsked(const std::string& videoPage);
  // A practice key pressed in the window outside the page (Backspace is
  // '\b'): true when the page has a video and so takes it.
  bool WindowKey(char key);
  // Writes what changed now (a lesson change, the program's end).
  void Save();

  // The lesson's watched mark changed (or was restored with the lesson).
  std::function<void(bool watched)> watchedChanged;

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
  wxTimer saveTimer_;  // at most every few seconds while a video plays
  wxTimer takeTimer_;  // where the engine has no messages: asks for them
  wxEvtHandler timers_;
};

}  // namespace corvanta
