#pragma once

#include <memory>
#include <string>

#include "pageview/pageview.h"

class wxWindow;

namespace corvanta {

// A page view whose web engine starts only when StartPageViews asks (once
// the program's first window has been seen), so that no window waits for
// the engine. Until then the view is an empty white box that remembers the
// page it was asked for, and loads it when its engine comes.
class EnginePageView : public PageView {
 public:
  explicit EnginePageView(wxWindow* parent);
  ~EnginePageView() override;

  void Navigate(const std::string& absolutePath) final;
  std::string RequestedUrl() const final { return requested_; }
  std::string CurrentUrl() const final;
  wxWindow* Window() final;
  void RunScript(const std::string& script,
                 std::function<void(std::optional<std::string>)> done) final;

 protected:
  // Makes the engine's view as a child of `box`, filling it.
  virtual wxWindow* CreateEngine(wxWindow* box) = 0;
  virtual void Load(const std::string& url) = 0;
  virtual std::string EngineUrl() const = 0;
  virtual void EngineRunScript(const std::string& script,
                               std::function<void(std::optional<std::string>)> done) = 0;

  // The engine has finished a load, shows `shown` and is at work on
  // another or not: the loaded handlers hear of it, and a page other than
  // the one asked for, settled on in its place, is followed by the page
  // asked for once more.
  void EngineFinished(const std::string& shown, bool loading);

  // The engine's process for this view has ended: the page asked for is
  // loaded anew (its scripts with it), from the event loop.
  void EngineLost();

  // False once the view is gone: for an engine's answer that may come after.
  std::shared_ptr<const bool> Alive() const { return alive_; }

 private:
  friend class EngineStarter;
  void StartEngine();

  wxWindow* box_ = nullptr;
  bool started_ = false;
  std::string requested_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace corvanta
