// The separate mini view on WebKitGTK. WebKit only takes a popup view that
// is made inside the opener's "create" handler, so this object stands for
// the view until the page's window.open("about:blank") asks for it; then it
// makes a view related to the main one (same web process, profile and data)
// in the mini window and hands it to the engine as the popup.
#pragma once

#include <webkit2/webkit2.h>

#include <functional>
#include <optional>
#include <string>

#include "host_core/ports.h"

namespace zarn::linux_backend {

class GtkHostWindow;
class WebKitHostWebView;

class SeparateMiniView final : public WebView {
 public:
  SeparateMiniView(GtkHostWindow& mini, WebKitHostWebView& main_view, const Rgba& background);
  ~SeparateMiniView() override;
  SeparateMiniView(const SeparateMiniView&) = delete;
  SeparateMiniView& operator=(const SeparateMiniView&) = delete;

  // Inside the main view's "create" handler: the popup's view, or null when
  // one was adopted already (a popup is adopted once).
  GtkWidget* AdoptAsPopup();
  // The main view is going away first, or a newer separate mini view has
  // taken this one's place.
  void ForgetMainView() { main_view_ = nullptr; }

  // It shows nothing but the popup the page writes into.
  Status Navigate(const std::string& url) override;
  std::optional<std::string> CurrentSource() const override;
  void ExecuteScript(const std::string& script) override;
  void SetVisible(bool visible) override;
  Status SetNavigationHandler(std::function<bool(const NavigationStart&)> handler) override;
  Status SetNewDocumentHandler(std::function<void()> handler) override;
  Status SetNewWindowHandler(
      std::function<NewWindowDecision(const NewWindowRequest&)> handler) override;
  Status AddResourceFilter(
      const std::string& prefix,
      std::function<std::optional<ResourceResponse>(const ResourceRequest&)> handler) override;
  void SetWebMessageHandler(std::function<void(const WebMessage&)> handler) override;
  // It lives and dies with the mini window.
  Status MoveTo(Window& parent) override;

 private:
  static gboolean OnDecidePolicy(WebKitWebView*, WebKitPolicyDecision* decision,
                                 WebKitPolicyDecisionType type, gpointer self);
  static GtkWidget* OnCreate(WebKitWebView*, WebKitNavigationAction*, gpointer self);

  GtkHostWindow& mini_;
  WebKitHostWebView* main_view_;
  Rgba background_;
  WebKitWebView* view_ = nullptr;  // once adopted
  bool visible_ = true;
};

}  // namespace zarn::linux_backend
