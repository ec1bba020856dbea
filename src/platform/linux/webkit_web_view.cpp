#include "platform/linux/webkit_web_view.h"

#include <dlfcn.h>
#include <libsoup/soup.h>

#include <algorithm>
#include <sstream>
#include <string_view>
#include <utility>

#include "platform/linux/asset_scheme.h"
#include "platform/linux/extension/extension_messages.h"
#include "platform/linux/gtk_window.h"
#include "platform/linux/separate_mini_view.h"
#include "windows_app/asset_route.h"

namespace zarn::linux_backend {

struct WebKitHostWebView::AssetScheme {
  std::string origin;
  std::string prefix;  // set by AddResourceFilter
  std::function<std::optional<ResourceResponse>(const ResourceRequest&)> filter;
};

namespace {

constexpr char kExposedHeaders[] = "X-Zarn-Asset, Content-Type, Content-Length, Cache-Control";

void FinishWithError(WebKitURISchemeRequest* request, const char* message) {
  GError* error = g_error_new_literal(G_IO_ERROR, G_IO_ERROR_NOT_FOUND, message);
  webkit_uri_scheme_request_finish_error(request, error);
  g_error_free(error);
}

// The zarn-asset scheme, on the UI thread: the web-process extension has
// already checked prefix, name and method; the host's filter answers.
void OnAssetSchemeRequest(WebKitURISchemeRequest* request, gpointer data) {
  const auto& scheme = *static_cast<std::shared_ptr<WebKitHostWebView::AssetScheme>*>(data);
  const std::optional<std::string> name =
      AssetNameFromSchemeUri(webkit_uri_scheme_request_get_uri(request));
  if (!name.has_value() || !scheme->filter) {
    FinishWithError(request, "not an embedded asset");
    return;
  }
  const std::optional<ResourceResponse> answer =
      scheme->filter(ResourceRequest{.url = scheme->prefix + *name, .method = "GET"});
  if (!answer.has_value()) {
    FinishWithError(request, "not an embedded asset");
    return;
  }
  // The body lies in the read-only asset table: the stream borrows it.
  GInputStream* stream = g_memory_input_stream_new_from_data(
      answer->body.data(), static_cast<gssize>(answer->body.size()), nullptr);
  WebKitURISchemeResponse* response =
      webkit_uri_scheme_response_new(stream, static_cast<gint64>(answer->body.size()));
  g_object_unref(stream);
  webkit_uri_scheme_response_set_status(response, static_cast<guint>(answer->status),
                                        answer->reason.empty() ? nullptr : answer->reason.c_str());
  SoupMessageHeaders* headers = soup_message_headers_new(SOUP_MESSAGE_HEADERS_RESPONSE);
  for (const auto& [header, value] : ParseHeaderLines(answer->headers)) {
    if (g_ascii_strcasecmp(header.c_str(), "Content-Type") == 0) {
      webkit_uri_scheme_response_set_content_type(response, value.c_str());
    }
    soup_message_headers_append(headers, header.c_str(), value.c_str());
  }
  // The page's origin loads these cross-origin (module scripts, fonts, fetch).
  soup_message_headers_replace(headers, "Access-Control-Allow-Origin", scheme->origin.c_str());
  soup_message_headers_replace(headers, "Access-Control-Expose-Headers", kExposedHeaders);
  webkit_uri_scheme_response_set_http_headers(response, headers);  // takes the headers
  webkit_uri_scheme_request_finish_with_response(request, response);
  g_object_unref(response);
}

void FreeAssetScheme(gpointer data) {
  delete static_cast<std::shared_ptr<WebKitHostWebView::AssetScheme>*>(data);
}

// webkit_navigation_action_is_for_main_frame is newer than the WebKitGTK
// this is built against (2.50 has no way to tell a frame's navigation from
// the page's); it is used when the running library has it.
using IsForMainFrame = gboolean (*)(WebKitNavigationAction*);

IsForMainFrame FindIsForMainFrame() {
  static const auto function = reinterpret_cast<IsForMainFrame>(
      dlsym(RTLD_DEFAULT, "webkit_navigation_action_is_for_main_frame"));
  return function;
}

bool TargetsMainFrame(WebKitNavigationAction* action) {
  // Without the answer every navigation counts as the page's own: a frame's
  // navigation off the origin is refused rather than a page's allowed. The
  // page reset does not depend on it: it waits for the main frame's commit.
  const IsForMainFrame is_for_main_frame = FindIsForMainFrame();
  return is_for_main_frame == nullptr || is_for_main_frame(action) != FALSE;
}

std::string_view WithoutFragment(std::string_view url) { return url.substr(0, url.find('#')); }

// A fragment navigation within the document shown (location.hash, a link to
// "#part"): the document stays, so it is no navigation the policy decides.
// A reload or a form submission to the same address loads a new document.
bool StaysInDocument(WebKitNavigationAction* action, std::string_view url, const char* current) {
  switch (webkit_navigation_action_get_navigation_type(action)) {
    case WEBKIT_NAVIGATION_TYPE_LINK_CLICKED:
    case WEBKIT_NAVIGATION_TYPE_OTHER:
      break;
    default:
      return false;
  }
  return current != nullptr && url.find('#') != std::string_view::npos &&
         WithoutFragment(url) == WithoutFragment(current);
}

void SetTitleFromView(WebKitWebView* view, GParamSpec*, gpointer window) {
  const char* title = webkit_web_view_get_title(view);
  gtk_window_set_title(GTK_WINDOW(window), title != nullptr ? title : "");
}

std::string UriOf(WebKitNavigationAction* action) {
  WebKitURIRequest* request = webkit_navigation_action_get_request(action);
  const char* uri = request != nullptr ? webkit_uri_request_get_uri(request) : nullptr;
  return uri != nullptr ? uri : "";
}

}  // namespace

bool BrowserArgumentsDisableGpu(const std::string& arguments) {
  std::istringstream words(arguments);
  std::string word;
  while (words >> word) {
    if (word == "--disable-gpu") return true;
  }
  return false;
}

Result<std::unique_ptr<WebKitHostWebView>> WebKitHostWebView::Create(
    GtkHostWindow& parent, const WebViewOptions& options, const std::string& extensions_dir) {
  if (options.data_folder.empty()) {
    return Result<std::unique_ptr<WebKitHostWebView>>::Fail("the web view needs a data folder");
  }
  if (options.origin.empty()) {
    return Result<std::unique_ptr<WebKitHostWebView>>::Fail(
        "the web view needs the service origin");
  }
  // Without the extension there is no asset route, no bridge and no way to
  // run host scripts: better a clear start-up failure than a silent one.
  const std::string extension = extensions_dir + "/" + kWebExtensionFileName;
  if (!g_file_test(extension.c_str(), G_FILE_TEST_IS_REGULAR)) {
    return Result<std::unique_ptr<WebKitHostWebView>>::Fail("the web extension is missing: " +
                                                            extension);
  }
  std::unique_ptr<WebKitHostWebView> self(new WebKitHostWebView());
  self->origin_ = options.origin;
  // The extension is told the prefix before the web process starts, so it
  // is fixed here; AddResourceFilter must ask for the same one.
  self->asset_prefix_ = AssetPrefix(options.origin);

  const std::string cache_folder = options.data_folder + "/cache";
  WebKitWebsiteDataManager* data =
      webkit_website_data_manager_new("base-data-directory", options.data_folder.c_str(),
                                      "base-cache-directory", cache_folder.c_str(), nullptr);
  self->context_ = webkit_web_context_new_with_website_data_manager(data);
  g_object_unref(data);

  webkit_web_context_set_web_extensions_directory(self->context_, extensions_dir.c_str());
  webkit_web_context_set_web_extensions_initialization_user_data(
      self->context_, g_variant_new_string(self->asset_prefix_.c_str()));

  self->asset_scheme_ = std::make_shared<AssetScheme>();
  self->asset_scheme_->origin = options.origin;
  webkit_web_context_register_uri_scheme(self->context_, kAssetScheme, OnAssetSchemeRequest,
                                         new std::shared_ptr<AssetScheme>(self->asset_scheme_),
                                         FreeAssetScheme);
  WebKitSecurityManager* security = webkit_web_context_get_security_manager(self->context_);
  // Secure: no mixed-content block on an https page. CORS-enabled: module
  // scripts and fetches from the service origin may read it.
  webkit_security_manager_register_uri_scheme_as_secure(security, kAssetScheme);
  webkit_security_manager_register_uri_scheme_as_cors_enabled(security, kAssetScheme);

  // window.chrome.webview, which the bridge script calls, comes from the
  // extension: it knows which frame and which view a message is from.
  self->content_ = webkit_user_content_manager_new();
  for (const std::string& source : options.init_scripts) {
    WebKitUserScript* script =
        webkit_user_script_new(source.c_str(), WEBKIT_USER_CONTENT_INJECT_ALL_FRAMES,
                               WEBKIT_USER_SCRIPT_INJECT_AT_DOCUMENT_START, nullptr, nullptr);
    webkit_user_content_manager_add_script(self->content_, script);
    webkit_user_script_unref(script);
  }

  self->settings_ = webkit_settings_new();
  webkit_settings_set_enable_developer_extras(self->settings_, FALSE);
  webkit_settings_set_enable_back_forward_navigation_gestures(self->settings_, FALSE);
  // Every popup request reaches the new-window policy, which refuses those
  // without a user gesture itself.
  webkit_settings_set_javascript_can_open_windows_automatically(self->settings_, TRUE);
  // The other arguments name switches of another engine and mean nothing here.
  if (BrowserArgumentsDisableGpu(options.browser_arguments)) {
    webkit_settings_set_hardware_acceleration_policy(self->settings_,
                                                     WEBKIT_HARDWARE_ACCELERATION_POLICY_NEVER);
  }

  self->view_ = WEBKIT_WEB_VIEW(g_object_new(WEBKIT_TYPE_WEB_VIEW, "web-context", self->context_,
                                             "user-content-manager", self->content_, "settings",
                                             self->settings_, nullptr));
  g_object_ref_sink(self->view_);
  const GdkRGBA background{options.background.r / 255.0, options.background.g / 255.0,
                           options.background.b / 255.0, options.background.a / 255.0};
  webkit_web_view_set_background_color(self->view_, &background);

  g_signal_connect(self->view_, "decide-policy", G_CALLBACK(OnDecidePolicy), self.get());
  // Only the main frame's loads are reported here, and no same-document ones.
  g_signal_connect(self->view_, "load-changed", G_CALLBACK(OnLoadChanged), self.get());
  g_signal_connect(self->view_, "create", G_CALLBACK(OnCreate), self.get());
  g_signal_connect(self->view_, "user-message-received", G_CALLBACK(OnUserMessage), self.get());

  gtk_container_add(GTK_CONTAINER(parent.gtk_window()), GTK_WIDGET(self->view_));
  gtk_widget_show(GTK_WIDGET(self->view_));
  webkit_web_view_load_uri(self->view_, "about:blank");
  return self;
}

WebKitHostWebView::~WebKitHostWebView() {
  if (separate_mini_ != nullptr) separate_mini_->ForgetMainView();
  if (asset_scheme_) asset_scheme_->filter = nullptr;
  for (GtkWidget* popup : std::vector<GtkWidget*>(popups_)) gtk_widget_destroy(popup);
  if (view_ != nullptr) {
    g_signal_handlers_disconnect_by_data(view_, this);
    gtk_widget_destroy(GTK_WIDGET(view_));
    g_object_unref(view_);
  }
  if (settings_ != nullptr) g_object_unref(settings_);
  if (content_ != nullptr) g_object_unref(content_);
  if (context_ != nullptr) g_object_unref(context_);
}

void WebKitHostWebView::SetSeparateMiniView(SeparateMiniView* view) {
  if (separate_mini_ != nullptr && separate_mini_ != view) separate_mini_->ForgetMainView();
  separate_mini_ = view;
}

Status WebKitHostWebView::Navigate(const std::string& url) {
  if (url.empty()) return Status::Fail("empty URL");
  webkit_web_view_load_uri(view_, url.c_str());
  return Status::Ok();
}

std::optional<std::string> WebKitHostWebView::CurrentSource() const {
  const char* uri = webkit_web_view_get_uri(view_);
  if (uri == nullptr) return std::nullopt;
  return std::string(uri);
}

void WebKitHostWebView::ExecuteScript(const std::string& script) {
  // Through the extension: scripts run by webkit_web_view_evaluate_javascript
  // count as user gestures, and the policies must not see the host's own
  // scripts as the user's doing.
  WebKitUserMessage* message =
      webkit_user_message_new(kRunScriptMessage, g_variant_new_string(script.c_str()));
  webkit_web_view_send_message_to_page(view_, message, nullptr, OnScriptSent, nullptr);
}

void WebKitHostWebView::OnScriptSent(GObject* view, GAsyncResult* result, gpointer) {
  GError* error = nullptr;
  WebKitUserMessage* reply =
      webkit_web_view_send_message_to_page_finish(WEBKIT_WEB_VIEW(view), result, &error);
  if (reply != nullptr) {
    g_object_unref(reply);
    return;
  }
  // Unhandled means no extension in the web process; any other error means
  // the page went away meanwhile, which is no failure.
  if (g_error_matches(error, WEBKIT_USER_MESSAGE_ERROR, WEBKIT_USER_MESSAGE_UNHANDLED_MESSAGE)) {
    g_warning("zarn: a host script was not run: the web extension is not loaded");
  }
  g_error_free(error);
}

void WebKitHostWebView::SetVisible(bool visible) {
  gtk_widget_set_visible(GTK_WIDGET(view_), visible ? TRUE : FALSE);
}

Status WebKitHostWebView::SetNavigationHandler(
    std::function<bool(const NavigationStart&)> handler) {
  navigation_handler_ = std::move(handler);
  return Status::Ok();
}

Status WebKitHostWebView::SetNewDocumentHandler(std::function<void()> handler) {
  new_document_handler_ = std::move(handler);
  return Status::Ok();
}

Status WebKitHostWebView::SetNewWindowHandler(
    std::function<NewWindowDecision(const NewWindowRequest&)> handler) {
  new_window_handler_ = std::move(handler);
  return Status::Ok();
}

Status WebKitHostWebView::AddResourceFilter(
    const std::string& prefix,
    std::function<std::optional<ResourceResponse>(const ResourceRequest&)> handler) {
  // Requests are picked in the web process by the extension, which only
  // knows the prefix given when the view was created.
  if (prefix != asset_prefix_) {
    return Status::Fail("this web view routes only " + asset_prefix_ + " locally, not " + prefix);
  }
  asset_scheme_->prefix = prefix;
  asset_scheme_->filter = std::move(handler);
  return Status::Ok();
}

Status WebKitHostWebView::MoveTo(Window& parent) {
  auto* window = dynamic_cast<GtkHostWindow*>(&parent);
  if (window == nullptr) return Status::Fail("the parent is not a window of this back end");
  GtkWidget* widget = GTK_WIDGET(view_);
  GtkWidget* target = GTK_WIDGET(window->gtk_window());
  GtkWidget* current = gtk_widget_get_parent(widget);
  if (current == target) return Status::Ok();
  if (gtk_bin_get_child(GTK_BIN(target)) != nullptr) {
    return Status::Fail("the window already holds a web view");
  }
  // The same view, document and web process, in another window.
  g_object_ref(widget);
  if (current != nullptr) gtk_container_remove(GTK_CONTAINER(current), widget);
  gtk_container_add(GTK_CONTAINER(target), widget);
  g_object_unref(widget);
  return Status::Ok();
}

void WebKitHostWebView::SetWebMessageHandler(std::function<void(const WebMessage&)> handler) {
  message_handler_ = std::move(handler);
}

gboolean WebKitHostWebView::OnDecidePolicy(WebKitWebView*, WebKitPolicyDecision* decision,
                                           WebKitPolicyDecisionType type, gpointer data) {
  // New windows are decided in "create"; responses are the engine's.
  if (type != WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION) return FALSE;
  auto* self = static_cast<WebKitHostWebView*>(data);
  WebKitNavigationAction* action = webkit_navigation_policy_decision_get_navigation_action(
      WEBKIT_NAVIGATION_POLICY_DECISION(decision));
  NavigationStart navigation{
      .url = UriOf(action),
      .user_initiated = webkit_navigation_action_is_user_gesture(action) != FALSE,
      .is_redirect = webkit_navigation_action_is_redirect(action) != FALSE};
  if (!TargetsMainFrame(action)) return FALSE;  // a frame's own navigation
  if (StaysInDocument(action, navigation.url, webkit_web_view_get_uri(self->view_))) return FALSE;
  if (self->initial_blank_pending_ && navigation.url == "about:blank") {
    self->initial_blank_pending_ = false;
    return FALSE;
  }
  self->initial_blank_pending_ = false;
  if (!self->navigation_handler_) return FALSE;
  if (self->navigation_handler_(navigation)) {
    webkit_policy_decision_use(decision);
  } else {
    webkit_policy_decision_ignore(decision);
  }
  return TRUE;
}

void WebKitHostWebView::OnLoadChanged(WebKitWebView*, WebKitLoadEvent event, gpointer data) {
  auto* self = static_cast<WebKitHostWebView*>(data);
  if (event == WEBKIT_LOAD_COMMITTED && self->new_document_handler_) self->new_document_handler_();
}

GtkWidget* WebKitHostWebView::OnCreate(WebKitWebView*, WebKitNavigationAction* action,
                                       gpointer data) {
  auto* self = static_cast<WebKitHostWebView*>(data);
  // Without a policy nothing opens.
  if (!self->new_window_handler_) return nullptr;
  const NewWindowRequest request{
      .url = UriOf(action),
      .user_initiated = webkit_navigation_action_is_user_gesture(action) != FALSE};
  switch (self->new_window_handler_(request)) {
    case NewWindowDecision::kLeaveToRuntime:
      return self->OpenRuntimePopup();
    case NewWindowDecision::kHandled:
      return nullptr;
    case NewWindowDecision::kAdoptSeparateMini:
      // Made here, inside the handler, as WebKit requires of a popup view.
      return self->separate_mini_ != nullptr ? self->separate_mini_->AdoptAsPopup() : nullptr;
  }
  return nullptr;
}

GtkWidget* WebKitHostWebView::OpenRuntimePopup() {
  // The engine's own popup: it shares the opener's web process, data and
  // (WebKit gives related pages the same user content) the host's scripts,
  // but its web messages arrive on its own view, which nothing listens to.
  GtkWidget* popup = webkit_web_view_new_with_related_view(view_);
  GtkWidget* window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
  gtk_window_set_default_size(GTK_WINDOW(window), 900, 700);
  SetAppIcons(GTK_WINDOW(window));
  gtk_container_add(GTK_CONTAINER(window), popup);
  popups_.push_back(window);
  g_signal_connect(window, "destroy", G_CALLBACK(OnPopupDestroyed), this);
  // The engine says when the popup has its geometry and content to show.
  g_signal_connect_swapped(popup, "ready-to-show", G_CALLBACK(gtk_widget_show_all), window);
  g_signal_connect_swapped(popup, "close", G_CALLBACK(gtk_widget_destroy), window);
  g_signal_connect_object(popup, "notify::title", G_CALLBACK(SetTitleFromView), window,
                          G_CONNECT_DEFAULT);
  return popup;
}

void WebKitHostWebView::OnPopupDestroyed(GtkWidget* window, gpointer data) {
  auto& popups = static_cast<WebKitHostWebView*>(data)->popups_;
  popups.erase(std::remove(popups.begin(), popups.end(), window), popups.end());
}

gboolean WebKitHostWebView::OnUserMessage(WebKitWebView*, WebKitUserMessage* message,
                                          gpointer data) {
  if (g_strcmp0(webkit_user_message_get_name(message), kWebMessage) != 0) return FALSE;
  auto* self = static_cast<WebKitHostWebView*>(data);
  GVariant* parameters = webkit_user_message_get_parameters(message);
  if (parameters == nullptr || !g_variant_is_of_type(parameters, G_VARIANT_TYPE(kWebMessageType))) {
    return TRUE;
  }
  GVariant* text = nullptr;
  gchar* sender = nullptr;
  gboolean main_frame = FALSE;
  g_variant_get(parameters, kWebMessageFormat, &text, &sender, &main_frame);
  gsize size = 0;
  const auto* bytes = static_cast<const char*>(g_variant_get_fixed_array(text, &size, 1));
  WebMessage web_message{.text = std::string(bytes != nullptr ? bytes : "", size),
                         .sender_url = sender,
                         .main_frame = main_frame != FALSE};
  g_variant_unref(text);
  g_free(sender);
  if (self->message_handler_) self->message_handler_(web_message);
  return TRUE;
}

}  // namespace zarn::linux_backend
