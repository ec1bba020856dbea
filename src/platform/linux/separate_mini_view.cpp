#include "platform/linux/separate_mini_view.h"

#include "platform/linux/gtk_window.h"
#include "platform/linux/webkit_web_view.h"

namespace zarn::linux_backend {

namespace {
constexpr char kBlank[] = "about:blank";
}  // namespace

SeparateMiniView::SeparateMiniView(GtkHostWindow& mini, WebKitHostWebView& main_view,
                                   const Rgba& background)
    : mini_(mini), main_view_(&main_view), background_(background) {
  main_view.SetSeparateMiniView(this);
}

SeparateMiniView::~SeparateMiniView() {
  // A newer separate mini view may have replaced this one meanwhile.
  if (main_view_ != nullptr) main_view_->ReleaseSeparateMiniView(this);
  if (view_ != nullptr) {
    g_signal_handlers_disconnect_by_data(view_, this);
    // The page's popup closes with it.
    gtk_widget_destroy(GTK_WIDGET(view_));
    g_object_unref(view_);
  }
}

GtkWidget* SeparateMiniView::AdoptAsPopup() {
  if (view_ != nullptr || main_view_ == nullptr) return nullptr;
  GtkWidget* mini = GTK_WIDGET(mini_.gtk_window());
  if (gtk_bin_get_child(GTK_BIN(mini)) != nullptr) return nullptr;  // the shared view is there
  view_ = WEBKIT_WEB_VIEW(webkit_web_view_new_with_related_view(main_view_->webkit_view()));
  g_object_ref_sink(view_);
  const GdkRGBA background{background_.r / 255.0, background_.g / 255.0, background_.b / 255.0,
                           background_.a / 255.0};
  webkit_web_view_set_background_color(view_, &background);
  g_signal_connect(view_, "decide-policy", G_CALLBACK(OnDecidePolicy), this);
  g_signal_connect(view_, "create", G_CALLBACK(OnCreate), this);
  gtk_container_add(GTK_CONTAINER(mini), GTK_WIDGET(view_));
  gtk_widget_set_visible(GTK_WIDGET(view_), visible_ ? TRUE : FALSE);
  return GTK_WIDGET(view_);
}

gboolean SeparateMiniView::OnDecidePolicy(WebKitWebView*, WebKitPolicyDecision* decision,
                                          WebKitPolicyDecisionType type, gpointer) {
  if (type != WEBKIT_POLICY_DECISION_TYPE_NAVIGATION_ACTION) return FALSE;
  WebKitNavigationAction* action = webkit_navigation_policy_decision_get_navigation_action(
      WEBKIT_NAVIGATION_POLICY_DECISION(decision));
  WebKitURIRequest* request = webkit_navigation_action_get_request(action);
  const char* uri = request != nullptr ? webkit_uri_request_get_uri(request) : nullptr;
  // Nothing but the blank document the page writes into.
  if (g_strcmp0(uri, kBlank) == 0) {
    webkit_policy_decision_use(decision);
  } else {
    webkit_policy_decision_ignore(decision);
  }
  return TRUE;
}

GtkWidget* SeparateMiniView::OnCreate(WebKitWebView*, WebKitNavigationAction*, gpointer) {
  return nullptr;  // no popups of its own
}

Status SeparateMiniView::Navigate(const std::string& url) {
  if (url != kBlank) return Status::Fail("the separate mini view shows only about:blank");
  if (view_ != nullptr) webkit_web_view_load_uri(view_, kBlank);
  return Status::Ok();
}

std::optional<std::string> SeparateMiniView::CurrentSource() const {
  if (view_ == nullptr) return std::string(kBlank);
  const char* uri = webkit_web_view_get_uri(view_);
  if (uri == nullptr) return std::nullopt;
  return std::string(uri);
}

void SeparateMiniView::ExecuteScript(const std::string& script) {
  if (view_ == nullptr) return;
  webkit_web_view_evaluate_javascript(view_, script.c_str(), -1, nullptr, nullptr, nullptr, nullptr,
                                      nullptr);
}

void SeparateMiniView::SetVisible(bool visible) {
  visible_ = visible;
  if (view_ != nullptr) gtk_widget_set_visible(GTK_WIDGET(view_), visible ? TRUE : FALSE);
}

Status SeparateMiniView::SetNavigationHandler(std::function<bool(const NavigationStart&)>) {
  return Status::Fail("the separate mini view has a fixed navigation policy");
}

Status SeparateMiniView::SetNewDocumentHandler(std::function<void()>) {
  return Status::Fail("the separate mini view shows only the page's popup");
}

Status SeparateMiniView::SetNewWindowHandler(
    std::function<NewWindowDecision(const NewWindowRequest&)>) {
  return Status::Fail("the separate mini view opens no windows");
}

Status SeparateMiniView::AddResourceFilter(
    const std::string&, std::function<std::optional<ResourceResponse>(const ResourceRequest&)>) {
  return Status::Fail("the separate mini view loads through the main view's context");
}

void SeparateMiniView::SetWebMessageHandler(std::function<void(const WebMessage&)>) {
  // The bridge is the main page's; the popup's messages are not listened to.
}

Status SeparateMiniView::MoveTo(Window& /*parent*/) {
  return Status::Fail("the separate mini view stays in the mini window");
}

}  // namespace zarn::linux_backend
