/*
 * Links the lesson's page to a practice session: the page's events go to the session, and the
 * commands it returns go back to the page as scripts. Messages arrive through the view's callback
 * and, with the Windows engine, also from a timer that fetches the page's queued events; both ways
 * end in the same method. Until a page reports that it is ready, window keys and full screen
 * requests are declined. The store may be null, and then progress is neither looked up nor kept.
 */
#include "practice/companion.h"

#include "practice/keys.h"
#include "practice/protocol.h"
#include "practice/script.h"

namespace corvanta {
namespace {

constexpr int kSaveEveryMs = 5000;
constexpr int kTakeEveryMs = 150;

}  // namespace

PracticeCompanion::PracticeCompanion(PageView& view, ProgressStore* store, std::string courseFolder,
                                     bool windowsEngine)
    : view_(view), store_(store), course_(std::move(courseFolder)), windowsEngine_(windowsEngine) {
  view_.AddPageScript(practice::PageScript());
  view_.OnScriptMessage([this](const std::string& json) { Message(json); });
  saveTimer_.SetOwner(&timers_);
  takeTimer_.SetOwner(&timers_);
  // Both timers share this handler, so the id tells a due save from a due fetch.
  timers_.Bind(wxEVT_TIMER, [this](wxTimerEvent& event) {
    if (event.GetId() == saveTimer_.GetId()) {
      Save();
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
  saveTimer_.Stop();
  takeTimer_.Stop();
}

void PracticeCompanion::PageAsked(const std::string& videoPage) {
  Save();
  // Has to come before the session is replaced below, which loses the old full screen state; the
  // listener would otherwise not hear that it ended.
  if (session_.FullScreen() && fullScreenChanged) fullScreenChanged(false);
  lesson_ = videoPage.empty() ? std::string() : LessonKey(videoPage, course_);
  // Stays false until the new page's ready event, so keys pressed meanwhile are left to the
  // window.
  hasVideo_ = false;
  LessonProgress start;
  if (store_ != nullptr && !lesson_.empty()) {
    const auto& lessons = store_->Progress().lessons;
    if (const auto it = lessons.find(lesson_); it != lessons.end()) start = it->second;
  }
  session_ = practice::Session(start);
}

bool PracticeCompanion::WindowKey(char key) {
  const practice::KeyRow* row = practice::KeyOf(key);
  if (!hasVideo_ || row == nullptr) return false;
  // Esc is the window's own unless the video fills it.
  if (row->action == practice::Action::kLeaveFullScreen && !session_.FullScreen()) return false;
  // The page reports the key back with where the video is this moment, as
  // if it had been pressed there.
  view_.RunScript(practice::KeyScript(key), [](std::optional<std::string>) {});
  return true;
}

bool PracticeCompanion::TakeFullScreenRequest(bool on) {
  if (!hasVideo_) return false;
  // The engine's end of full screen is the page's own doing as it fills
  // the window instead; the page says when the student ends that.
  if (on && !session_.FullScreen()) Apply({.fill = true});
  return true;
}

void PracticeCompanion::Message(const std::string& json) {
  const std::optional<practice::PageEvent> event = practice::ReadPageEvent(json);
  if (!event) return;
  using Kind = practice::PageEvent::Kind;
  switch (event->kind) {
    case Kind::kReady:
      hasVideo_ = true;
      Apply(session_.Restore());
      if (store_ != nullptr) store_->SetLastPlayed(lesson_);
      break;
    case Kind::kKey:
      Apply(session_.Press(event->key, event->video));
      break;
    case Kind::kPass:
      Apply(session_.PassCompleted());
      break;
    case Kind::kProgress:
      Apply(session_.Report(event->video));
      // Started only when it is not already running, so a stream of reports cannot keep pushing
      // the save back: it comes 5 seconds after the report that started the timer. Reports from a
      // paused video start none.
      if (!event->video.paused && !saveTimer_.IsRunning()) saveTimer_.StartOnce(kSaveEveryMs);
      break;
    case Kind::kError:
      Apply({.note = practice::VideoErrorText(windowsEngine_, event->source, event->errorCode),
             .noteStays = true});
      break;
    case Kind::kFill:
      // A state the session already has is not passed on, so the listener hears of changes only.
      if (event->on == session_.FullScreen()) break;
      session_.Filled(event->on);
      if (fullScreenChanged) fullScreenChanged(event->on);
      break;
    case Kind::kView:
      Apply(session_.Panned(event->centre));
      break;
  }
  Keep();
}

void PracticeCompanion::Apply(const practice::Command& command) {
  // A command equal to the default one asks for nothing, so no script is run.
  if (command == practice::Command{}) return;
  if (command.watched && watchedChanged) watchedChanged(*command.watched);
  view_.RunScript(practice::CommandScript(command), [](std::optional<std::string>) {});
}

void PracticeCompanion::Keep() {
  if (store_ != nullptr && !lesson_.empty()) store_->Update(lesson_, session_.Progress());
}

void PracticeCompanion::Save() {
  if (store_ != nullptr) store_->Save();
}

}  // namespace corvanta
