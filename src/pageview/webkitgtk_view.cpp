#include <dlfcn.h>
#include <webkit2/webkit2.h>
#include <wx/log.h>
#include <wx/nativewin.h>

#include <cstdlib>
#include <cstring>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "core/error.h"
#include "core/messages.h"
#include "core/video_path.h"
#include "pageview/enginepageview.h"
#include "pageview/gpu_probe.h"

namespace corvanta {
namespace {

// WebKitGTK is loaded when the first page view's engine starts, not with the
// program: linking it brings in its whole world (JavaScriptCore, ICU,
// GStreamer, ...), whose loading and relocation would come before the first
// window. Every function the views call is named once, in this table; a new
// one is one more line.
#define COURSEWARE_WEBKIT_FUNCTIONS(X)                           \
  X(webkit_web_context_get_default)                              \
  X(webkit_web_context_set_cache_model)                          \
  X(webkit_web_view_get_type)                                    \
  X(webkit_web_view_get_settings)                                \
  X(webkit_settings_set_hardware_acceleration_policy)            \
  X(webkit_web_view_get_user_content_manager)                    \
  X(webkit_user_content_manager_new)                             \
  X(webkit_user_content_manager_add_script)                      \
  X(webkit_user_content_manager_remove_all_scripts)              \
  X(webkit_user_content_manager_register_script_message_handler) \
  X(webkit_user_script_new)                                      \
  X(webkit_user_script_unref)                                    \
  X(webkit_web_view_evaluate_javascript)                         \
  X(webkit_web_view_evaluate_javascript_finish)                  \
  X(webkit_javascript_result_get_js_value)                       \
  X(jsc_value_to_json)                                           \
  X(jsc_value_is_string)                                         \
  X(jsc_value_to_string)                                         \
  X(webkit_website_policies_new_with_policies)                   \
  X(webkit_web_view_new)                                         \
  X(webkit_web_view_new_with_related_view)                       \
  X(webkit_web_view_load_uri)                                    \
  X(webkit_web_view_get_uri)                                     \
  X(webkit_web_view_is_loading)                                  \
  X(webkit_web_view_terminate_web_process)                       \
  X(webkit_navigation_action_get_request)                        \
  X(webkit_uri_request_get_uri)                                  \
  X(webkit_navigation_policy_decision_get_type)                  \
  X(webkit_navigation_policy_decision_get_navigation_action)     \
  X(webkit_policy_decision_ignore)                               \
  X(webkit_network_error_quark)                                  \
  X(webkit_policy_error_quark)

struct WebKitApi {
#define COURSEWARE_WEBKIT_MEMBER(name) decltype(&::name) name = nullptr;
  COURSEWARE_WEBKIT_FUNCTIONS(COURSEWARE_WEBKIT_MEMBER)
#undef COURSEWARE_WEBKIT_MEMBER
  // Why the library could not be used, in the loader's own words; empty
  // when every function was found.
  std::string error;
};

// The library's soname, as the build found it beside the headers.
constexpr const char* kWebKitLibrary = COURSEWARE_WEBKIT_SONAME;

// dlsym gives an object pointer; the function's type is the header's own.
template <typename Function>
Function Symbol(void* library, const char* name, std::string& error) {
  void* symbol = dlsym(library, name);
  if (symbol == nullptr && error.empty()) {
    const char* why = dlerror();
    error = why != nullptr ? why : name;
  }
  Function function = nullptr;
  static_assert(sizeof function == sizeof symbol);
  std::memcpy(&function, &symbol, sizeof function);
  return function;
}

const WebKitApi& WebKit() {
  static const WebKitApi api = [] {
    WebKitApi a;
    // Never unloaded: the engine's threads and processes live as long as
    // the program.
    void* library = dlopen(kWebKitLibrary, RTLD_NOW | RTLD_LOCAL);
    if (library == nullptr) {
      const char* why = dlerror();
      a.error = why != nullptr ? why : kWebKitLibrary;
      return a;
    }
#define COURSEWARE_WEBKIT_FIND(name) a.name = Symbol<decltype(a.name)>(library, #name, a.error);
    COURSEWARE_WEBKIT_FUNCTIONS(COURSEWARE_WEBKIT_FIND)
#undef COURSEWARE_WEBKIT_FIND
    return a;
  }();
  return api;
}

// The headers' checked casts ask the library for its types by name, which
// this file must not link; these ask through the table instead.
WebKitWebView* AsWebView(gpointer object) {
  return G_TYPE_CHECK_INSTANCE_CAST(object, WebKit().webkit_web_view_get_type(), WebKitWebView);
}
WebKitNavigationPolicyDecision* AsNavigationDecision(gpointer object) {
  return G_TYPE_CHECK_INSTANCE_CAST(object, WebKit().webkit_navigation_policy_decision_get_type(),
                                    WebKitNavigationPolicyDecision);
}

// The first view made; every later one is related to it and so shares its
// web process, which for a course's small local pages is one process where
// each view would otherwise start its own.
WebKitWebView* firstView = nullptr;

// The video path, settled once: asked of the system beside the start-up
// (the first view sets that going), taken when the first engine starts.
std::shared_future<VideoPath> videoPath;

void AskForVideoPath() {
  if (videoPath.valid()) return;
  const char* forced = std::getenv(kVideoPathVariable);
  if (forced != nullptr &&
      (std::string_view(forced) == "gpu" || std::string_view(forced) == "software")) {
    std::promise<VideoPath> known;
    known.set_value(ChooseVideoPath(forced, false, std::nullopt));
    videoPath = known.get_future().share();
    return;
  }
  videoPath = std::async(std::launch::async, [] {
                const GpuFacts facts = ProbeGpu();
                return ChooseVideoPath(std::nullopt, facts.renderNode, facts.glRenderer);
              }).share();
}

void PrepareEngine() {
  // Called with the first view's engine, not before: making the engine's
  // context readies the display's graphics, which the first window must
  // not wait for.
  //
  // The pages are a course's local files, read once and then left: no cache
  // of pages gone by, and little memory kept for ones to come.
  WebKit().webkit_web_context_set_cache_model(WebKit().webkit_web_context_get_default(),
                                              WEBKIT_CACHE_MODEL_DOCUMENT_VIEWER);
}

// WebKitGTK's own view, on the page without any layer between.
class WebKitPageView final : public EnginePageView {
 public:
  WebKitPageView(wxWindow* parent, ScriptDelivery scripts)
      : EnginePageView(parent), delivery_(scripts) {}

  ~WebKitPageView() override {
    if (dialogOf_ == this) dialogOf_ = nullptr;
    if (watch_ != 0) g_source_remove(watch_);
    if (view_ == nullptr) return;
    g_signal_handlers_disconnect_by_data(scripts_, this);
    g_signal_handlers_disconnect_by_data(view_, this);
    g_object_unref(view_);
  }

 protected:
  wxWindow* CreateEngine(wxWindow* box) override {
    if (!WebKit().error.empty()) throw Error(std::string(kNoWebEngineMessage), WebKit().error);
    static const bool prepared = [] {
      PrepareEngine();
      return true;
    }();
    (void)prepared;
    // Each view has its scripts of its own, also where it shares the first
    // view's web process.
    WebKitUserContentManager* scripts = WebKit().webkit_user_content_manager_new();
    // A course's pages play as their publisher made them: a lesson's video
    // that autoplays does so with its sound, and the count-in's clicks,
    // which a page's timer starts, sound, as in Windows' engine. (WebKitGTK
    // holds back sound that no click or key of the page's own started; a
    // related view keeps its first view's policies.)
    WebKitWebsitePolicies* policies = WebKit().webkit_website_policies_new_with_policies(
        "autoplay", WEBKIT_AUTOPLAY_ALLOW, nullptr);
    gpointer made = firstView != nullptr
                        ? g_object_new(WebKit().webkit_web_view_get_type(), "related-view",
                                       firstView, "user-content-manager", scripts, nullptr)
                        : g_object_new(WebKit().webkit_web_view_get_type(), "user-content-manager",
                                       scripts, "website-policies", policies, nullptr);
    g_object_unref(policies);
    g_object_unref(scripts);
    GtkWidget* widget = GTK_WIDGET(made);
    view_ = AsWebView(g_object_ref_sink(widget));
    if (videoPath.get() == VideoPath::kSoftware) {
      WebKit().webkit_settings_set_hardware_acceleration_policy(
          WebKit().webkit_web_view_get_settings(view_), WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
    }
    if (delivery_ == ScriptDelivery::kUserScripts) {
      // (The scripts themselves come with each page asked for: Load.)
      // Without a handler the page has no window.webkit at all, as on
      // Windows.
      WebKit().webkit_user_content_manager_register_script_message_handler(scripts, "courseware");
      g_signal_connect(scripts, "script-message-received::courseware", G_CALLBACK(MessageReceived),
                       this);
    }
    scripts_ = scripts;
    if (firstView == nullptr) {
      firstView = view_;
      g_object_add_weak_pointer(G_OBJECT(view_), reinterpret_cast<gpointer*>(&firstView));
    }
    // The page's own menu offers reload, back and "open in new window",
    // none of which belongs in a lesson.
    g_signal_connect(view_, "context-menu", G_CALLBACK(+[]() -> gboolean { return TRUE; }),
                     nullptr);
    g_signal_connect(view_, "decide-policy", G_CALLBACK(DecidePolicy), this);
    g_signal_connect(view_, "create", G_CALLBACK(CreateWindow), this);
    g_signal_connect(view_, "load-changed", G_CALLBACK(LoadChanged), this);
    g_signal_connect(view_, "load-failed", G_CALLBACK(LoadFailed), this);
    g_signal_connect(view_, "enter-fullscreen", G_CALLBACK(EnterFullScreen), this);
    g_signal_connect(view_, "leave-fullscreen", G_CALLBACK(LeaveFullScreen), this);
    g_signal_connect(view_, "web-process-terminated", G_CALLBACK(ProcessEnded), this);
    g_signal_connect(view_, "script-dialog", G_CALLBACK(ScriptDialog), this);
    watch_ = g_timeout_add_seconds(kAskEverySeconds, Watch, this);
    gtk_widget_show(widget);
    return new wxNativeWindow(box, wxID_ANY, widget);
  }

  void Load(const std::string& url) override {
    // The scripts as made for this page: the engine gives them to the
    // documents that come after, in order.
    if (delivery_ == ScriptDelivery::kUserScripts) {
      WebKit().webkit_user_content_manager_remove_all_scripts(scripts_);
      for (const std::string& source : PageScripts()) {
        WebKitUserScript* script = WebKit().webkit_user_script_new(
            source.c_str(), WEBKIT_USER_CONTENT_INJECT_TOP_FRAME,
            WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_END, nullptr, nullptr);
        WebKit().webkit_user_content_manager_add_script(scripts_, script);
        WebKit().webkit_user_script_unref(script);
      }
    }
    WebKit().webkit_web_view_load_uri(view_, url.c_str());
  }

  void EngineRunScript(const std::string& script,
                       std::function<void(std::optional<std::string>)> done) override {
    // The answer may come after the view is gone: it then goes nowhere.
    struct Call {
      std::shared_ptr<const bool> alive;
      std::function<void(std::optional<std::string>)> done;
    };
    auto* call = new Call{Alive(), std::move(done)};
    WebKit().webkit_web_view_evaluate_javascript(
        view_, script.c_str(), static_cast<gssize>(script.size()), nullptr, nullptr, nullptr,
        +[](GObject* source, GAsyncResult* result, gpointer data) {
          std::unique_ptr<Call> finished(static_cast<Call*>(data));
          GError* error = nullptr;
          JSCValue* value = WebKit().webkit_web_view_evaluate_javascript_finish(AsWebView(source),
                                                                                result, &error);
          std::optional<std::string> json;
          if (value != nullptr) {
            json = Json(value);
            g_object_unref(value);
          }
          if (error != nullptr) g_error_free(error);
          if (*finished->alive) finished->done(std::move(json));
        },
        call);
  }

  std::string EngineUrl() const override {
    const gchar* uri = WebKit().webkit_web_view_get_uri(view_);
    return uri != nullptr ? uri : "";
  }

 private:
  // A string as it is, anything else as JSON: what the page gives back
  // reads the same as where the engine gives text.
  static std::optional<std::string> Json(JSCValue* value) {
    char* text = WebKit().jsc_value_is_string(value) ? WebKit().jsc_value_to_string(value)
                                                     : WebKit().jsc_value_to_json(value, 0);
    if (text == nullptr) return std::string("null");  // undefined has no JSON
    std::string out(text);
    g_free(text);
    return out;
  }

  // A page's message: its text.
  static void MessageReceived(WebKitUserContentManager*, WebKitJavascriptResult* result,
                              WebKitPageView* self) {
    JSCValue* value = WebKit().webkit_javascript_result_get_js_value(result);
    if (value == nullptr) return;
    if (const std::optional<std::string> text = Json(value)) self->ScriptMessage(*text);
  }

  static std::string RequestUri(WebKitNavigationAction* action) {
    WebKitURIRequest* request = WebKit().webkit_navigation_action_get_request(action);
    const gchar* uri = request != nullptr ? WebKit().webkit_uri_request_get_uri(request) : nullptr;
    return uri != nullptr ? uri : "";
  }

  // A link that asks for a new window goes to whoever handles new windows,
  // and the page stays as it is; so does a link the program takes.
  static gboolean DecidePolicy(WebKitWebView*, WebKitPolicyDecision* decision,
                               WebKitPolicyDecisionType type, WebKitPageView* self) {
    if (type != WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION &&
        type != WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION) {
      return FALSE;
    }
    const std::string uri =
        RequestUri(WebKit().webkit_navigation_policy_decision_get_navigation_action(
            AsNavigationDecision(decision)));
    if (type == WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION) {
      // A link the program takes leaves the page as it is.
      if (!self->LinkFollowed(uri)) return FALSE;
      WebKit().webkit_policy_decision_ignore(decision);
      return TRUE;
    }
    WebKit().webkit_policy_decision_ignore(decision);
    self->NewWindowRequested(uri);
    return TRUE;
  }

  // window.open from a script: the same, and no window is made.
  static GtkWidget* CreateWindow(WebKitWebView*, WebKitNavigationAction* action,
                                 WebKitPageView* self) {
    self->NewWindowRequested(RequestUri(action));
    return nullptr;
  }

  static void LoadChanged(WebKitWebView* view, WebKitLoadEvent event, WebKitPageView* self) {
    if (event != WEBKIT_LOAD_FINISHED) return;
    // As Windows' engine has them: once the page has loaded, before the
    // load is reported.
    if (self->delivery_ == ScriptDelivery::kAfterLoad) {
      for (const std::string& script : self->PageScripts()) {
        self->EngineRunScript(script, [](std::optional<std::string>) {});
      }
    }
    const gchar* uri = WebKit().webkit_web_view_get_uri(view);
    self->EngineFinished(uri != nullptr ? uri : "", WebKit().webkit_web_view_is_loading(view));
  }

  // The engine's own error page for a page that could not load is loaded in
  // its place, and would take the place of a page asked for since: only the
  // page last asked for gets one (or, once it is there, the pages the
  // student goes on to).
  static gboolean LoadFailed(WebKitWebView*, WebKitLoadEvent, gchar* uri, GError* error,
                             WebKitPageView* self) {
    // A load given up for another (cancelled, or stopped by a decision)
    // gets no error page from the engine: nothing comes in its place.
    if (error != nullptr &&
        ((error->domain == WebKit().webkit_network_error_quark() &&
          error->code == WEBKIT_NETWORK_ERROR_CANCELLED) ||
         (error->domain == WebKit().webkit_policy_error_quark() &&
          error->code == WEBKIT_POLICY_ERROR_FRAME_LOAD_INTERRUPTED_BY_POLICY_CHANGE))) {
      return TRUE;
    }
    return self->PageFailed(uri != nullptr ? uri : "") ? FALSE : TRUE;
  }

  // The engine fills the screen with the window itself; the window is told
  // so that it can give the whole window to this view, or takes the full
  // screen its own way, and the engine's is refused.
  static gboolean EnterFullScreen(WebKitWebView*, WebKitPageView* self) {
    return self->FullScreenChanged(true) ? TRUE : FALSE;
  }
  static gboolean LeaveFullScreen(WebKitWebView*, WebKitPageView* self) {
    return self->FullScreenChanged(false) ? TRUE : FALSE;
  }

  // The web process is asked a question that needs no page every few
  // seconds. One that has answered nothing for long is stuck for good
  // (WebKitGTK's media player can lock its main thread up when a pause, a
  // play or a seek meets a frame waiting to be drawn): it is ended, and its
  // views load their pages anew, the lesson picking up where it was.
  static constexpr guint kAskEverySeconds = 5;
  static constexpr gint64 kStuckAfterUs = 20 * G_USEC_PER_SEC;
  // Pages loaded anew in a row, with no answer between: a page that ends
  // its process each time is left as it is after these.
  static constexpr int kMostLoadedAnew = 3;

  // A page's alert(), confirm() or prompt() holds its process until the
  // student answers the engine's box: no answer meanwhile is no lock-up,
  // for this view or any other the process shows (the program's views may
  // share one). The box is the student's for as long as they take; the
  // first answer to this view after it says the process is free again.
  static inline WebKitPageView* dialogOf_ = nullptr;
  static gboolean ScriptDialog(WebKitWebView*, gpointer, WebKitPageView* self) {
    dialogOf_ = self;
    return FALSE;  // the engine shows its own box
  }

  static gboolean Watch(gpointer data) {
    auto* self = static_cast<WebKitPageView*>(data);
    const gint64 now = g_get_monotonic_time();
    if (dialogOf_ != nullptr && self->askedAt_ != 0) {
      self->askedAt_ = now;
      return G_SOURCE_CONTINUE;
    }
    // A program that was itself held up (its own thread busy, the machine
    // suspended) has not been listening: the question gets its time anew.
    if (now - std::exchange(self->lastWatch_, now) > 2 * kAskEverySeconds * G_USEC_PER_SEC &&
        self->askedAt_ != 0) {
      self->askedAt_ = now;
    }
    if (self->askedAt_ != 0) {
      if (now - self->askedAt_ >= kStuckAfterUs) {
        self->askedAt_ = 0;
        wxLogWarning("The page's web engine answered nothing for %d s: it is started again.",
                     static_cast<int>(kStuckAfterUs / G_USEC_PER_SEC));
        WebKit().webkit_web_view_terminate_web_process(self->view_);
      }
      return G_SOURCE_CONTINUE;
    }
    self->askedAt_ = now;
    const int question = ++self->questions_;
    self->EngineRunScript("0", [self, question](std::optional<std::string>) {
      if (question != self->questions_) return;
      self->askedAt_ = 0;
      self->loadedAnew_ = 0;
      if (dialogOf_ == self) dialogOf_ = nullptr;
    });
    return G_SOURCE_CONTINUE;
  }

  // The web process has ended (stuck and ended, or failed by itself).
  static void ProcessEnded(WebKitWebView*, WebKitWebProcessTerminationReason,
                           WebKitPageView* self) {
    self->askedAt_ = 0;
    if (dialogOf_ == self) dialogOf_ = nullptr;
    ++self->questions_;  // an answer still on its way is no answer
    if (++self->loadedAnew_ > kMostLoadedAnew) return;
    self->EngineLost();
  }

  ScriptDelivery delivery_;
  guint watch_ = 0;
  gint64 askedAt_ = 0;  // when the question still unanswered was asked
  gint64 lastWatch_ = 0;
  int questions_ = 0;
  int loadedAnew_ = 0;
  WebKitWebView* view_ = nullptr;
  WebKitUserContentManager* scripts_ = nullptr;  // the view holds it
};

}  // namespace

std::unique_ptr<PageView> CreateWebPageView(wxWindow* parent, ScriptDelivery scripts) {
  AskForVideoPath();
  return std::make_unique<WebKitPageView>(parent, scripts);
}

VideoPath PageVideoPath() {
  AskForVideoPath();
  return videoPath.get();
}

void CheckWebEngine() {
  if (!WebKit().error.empty()) throw Error(std::string(kNoWebEngineMessage), WebKit().error);
}

}  // namespace corvanta
