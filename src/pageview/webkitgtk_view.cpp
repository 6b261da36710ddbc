#include <dlfcn.h>
#include <webkit2/webkit2.h>
#include <wx/nativewin.h>

#include <string>
#include <type_traits>

#include "core/error.h"
#include "core/messages.h"
#include "pageview/enginepageview.h"

namespace corvanta {
namespace {

// WebKitGTK is loaded when the first page view's engine starts, not with the
// program: linking it brings in its whole world (JavaScriptCore, ICU,
// GStreamer, ...), whose loading and relocation would come before the first
// window. The functions the views call are looked up once, here.
struct WebKitApi {
  decltype(&webkit_web_context_get_default) contextGetDefault = nullptr;
  decltype(&webkit_web_context_set_cache_model) contextSetCacheModel = nullptr;
  decltype(&webkit_web_view_new) viewNew = nullptr;
  decltype(&webkit_web_view_new_with_related_view) viewNewWithRelatedView = nullptr;
  decltype(&webkit_web_view_load_uri) viewLoadUri = nullptr;
  decltype(&webkit_web_view_get_uri) viewGetUri = nullptr;
  decltype(&webkit_navigation_action_get_request) actionGetRequest = nullptr;
  decltype(&webkit_uri_request_get_uri) requestGetUri = nullptr;
  decltype(&webkit_navigation_policy_decision_get_navigation_action) decisionGetAction = nullptr;
  decltype(&webkit_policy_decision_ignore) decisionIgnore = nullptr;
  // Why the library could not be used: the loader's own words.
  std::string error;
};

// The library's soname, as the package depends on it.
constexpr const char* kWebKitLibrary = "libwebkit2gtk-4.0.so.37";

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
    const auto find = [library, &a](auto& function, const char* name) {
      function =
          reinterpret_cast<std::remove_reference_t<decltype(function)>>(dlsym(library, name));
      if (function == nullptr && a.error.empty()) {
        const char* why = dlerror();
        a.error = why != nullptr ? why : name;
      }
    };
    find(a.contextGetDefault, "webkit_web_context_get_default");
    find(a.contextSetCacheModel, "webkit_web_context_set_cache_model");
    find(a.viewNew, "webkit_web_view_new");
    find(a.viewNewWithRelatedView, "webkit_web_view_new_with_related_view");
    find(a.viewLoadUri, "webkit_web_view_load_uri");
    find(a.viewGetUri, "webkit_web_view_get_uri");
    find(a.actionGetRequest, "webkit_navigation_action_get_request");
    find(a.requestGetUri, "webkit_uri_request_get_uri");
    find(a.decisionGetAction, "webkit_navigation_policy_decision_get_navigation_action");
    find(a.decisionIgnore, "webkit_policy_decision_ignore");
    return a;
  }();
  return api;
}

bool Complete(const WebKitApi& a) {
  return a.contextGetDefault && a.contextSetCacheModel && a.viewNew && a.viewNewWithRelatedView &&
         a.viewLoadUri && a.viewGetUri && a.actionGetRequest && a.requestGetUri &&
         a.decisionGetAction && a.decisionIgnore;
}

// The first view made; every later one is related to it and so shares its
// web process, which for a course's small local pages is one process where
// each view would otherwise start its own.
WebKitWebView* firstView = nullptr;

void PrepareEngine() {
  // Called with the first view's engine, not before: making the engine's
  // context readies the display's graphics, which the first window must
  // not wait for.
  //
  // The pages are a course's local files, read once and then left: no cache
  // of pages gone by, and little memory kept for ones to come.
  WebKit().contextSetCacheModel(WebKit().contextGetDefault(), WEBKIT_CACHE_MODEL_DOCUMENT_VIEWER);
}

// WebKitGTK's own view, on the page without any layer between.
class WebKitPageView final : public EnginePageView {
 public:
  using EnginePageView::EnginePageView;

  ~WebKitPageView() override {
    if (view_ == nullptr) return;
    g_signal_handlers_disconnect_by_data(view_, this);
    g_object_unref(view_);
  }

 protected:
  wxWindow* CreateEngine(wxWindow* box) override {
    if (!Complete(WebKit())) throw Error(std::string(kNoWebEngineMessage), WebKit().error);
    static const bool prepared = [] {
      PrepareEngine();
      return true;
    }();
    (void)prepared;
    GtkWidget* widget =
        firstView != nullptr ? WebKit().viewNewWithRelatedView(firstView) : WebKit().viewNew();
    // The type's own cast checks the type through the library: the view
    // is what the library just made.
    view_ = reinterpret_cast<WebKitWebView*>(g_object_ref_sink(widget));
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
    g_signal_connect(view_, "enter-fullscreen", G_CALLBACK(EnterFullScreen), this);
    g_signal_connect(view_, "leave-fullscreen", G_CALLBACK(LeaveFullScreen), this);
    gtk_widget_show(widget);
    return new wxNativeWindow(box, wxID_ANY, widget);
  }

  void Load(const std::string& url) override { WebKit().viewLoadUri(view_, url.c_str()); }

  std::string EngineUrl() const override {
    const gchar* uri = WebKit().viewGetUri(view_);
    return uri != nullptr ? uri : "";
  }

 private:
  static std::string RequestUri(WebKitNavigationAction* action) {
    WebKitURIRequest* request = WebKit().actionGetRequest(action);
    const gchar* uri = request != nullptr ? WebKit().requestGetUri(request) : nullptr;
    return uri != nullptr ? uri : "";
  }

  // A link that asks for a new window goes to whoever handles new windows,
  // and the page stays as it is.
  static gboolean DecidePolicy(WebKitWebView*, WebKitPolicyDecision* decision,
                               WebKitPolicyDecisionType type, WebKitPageView* self) {
    if (type != WEBKIT_POLICY_DECISION_TYPE_NEW_WINDOW_ACTION) return FALSE;
    const std::string uri = RequestUri(
        WebKit().decisionGetAction(reinterpret_cast<WebKitNavigationPolicyDecision*>(decision)));
    WebKit().decisionIgnore(decision);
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
    const gchar* uri = WebKit().viewGetUri(view);
    self->PageLoaded(uri != nullptr ? uri : "");
  }

  // The engine fills the screen with the window itself; the window is told
  // so that it can give the whole window to this view.
  static gboolean EnterFullScreen(WebKitWebView*, WebKitPageView* self) {
    self->FullScreenChanged(true);
    return FALSE;
  }
  static gboolean LeaveFullScreen(WebKitWebView*, WebKitPageView* self) {
    self->FullScreenChanged(false);
    return FALSE;
  }

  WebKitWebView* view_ = nullptr;
};

}  // namespace

std::unique_ptr<PageView> CreateWebPageView(wxWindow* parent) {
  return std::make_unique<WebKitPageView>(parent);
}

}  // namespace corvanta
