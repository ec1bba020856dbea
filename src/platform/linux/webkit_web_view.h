// The host's WebView port on WebKitGTK (4.1 API).
#pragma once

#include <webkit2/webkit2.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host_core/ports.h"

namespace zarn::linux_backend {

class GtkHostWindow;
class SeparateMiniView;

class WebKitHostWebView final : public WebView {
 public:
  // `extensions_dir` holds the web-process extension (the asset route and
  // gesture-free host scripts).
  static Result<std::unique_ptr<WebKitHostWebView>> Create(GtkHostWindow& parent,
                                                           const WebViewOptions& options,
                                                           const std::string& extensions_dir);
  ~WebKitHostWebView() override;
  WebKitHostWebView(const WebKitHostWebView&) = delete;
  WebKitHostWebView& operator=(const WebKitHostWebView&) = delete;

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
  Status MoveTo(Window& parent) override;

  WebKitWebView* webkit_view() const { return view_; }
  // The view the new-window policy's kAdoptSeparateMini hands to the page.
  // A newer one replaces the one before, which is told to forget this view.
  void SetSeparateMiniView(SeparateMiniView* view);
  // `view` is going away; it is forgotten only if it is still the current one.
  void ReleaseSeparateMiniView(SeparateMiniView* view) {
    if (separate_mini_ == view) separate_mini_ = nullptr;
  }
  SeparateMiniView* separate_mini_view() const { return separate_mini_; }

  // What the zarn-asset scheme handler needs; shared with the web context,
  // which may outlive this object.
  struct AssetScheme;

 private:
  WebKitHostWebView() = default;

  static gboolean OnDecidePolicy(WebKitWebView* view, WebKitPolicyDecision* decision,
                                 WebKitPolicyDecisionType type, gpointer self);
  static void OnLoadChanged(WebKitWebView* view, WebKitLoadEvent event, gpointer self);
  static GtkWidget* OnCreate(WebKitWebView* view, WebKitNavigationAction* action, gpointer self);
  static gboolean OnUserMessage(WebKitWebView* view, WebKitUserMessage* message, gpointer self);
  static void OnPopupDestroyed(GtkWidget* window, gpointer self);
  static void OnScriptSent(GObject* view, GAsyncResult* result, gpointer unused);

  GtkWidget* OpenRuntimePopup();

  WebKitWebContext* context_ = nullptr;
  WebKitUserContentManager* content_ = nullptr;
  WebKitSettings* settings_ = nullptr;
  WebKitWebView* view_ = nullptr;
  std::string origin_;
  std::string asset_prefix_;
  std::shared_ptr<AssetScheme> asset_scheme_;
  // The about:blank the view is created with is not a navigation the host
  // asked about.
  bool initial_blank_pending_ = true;
  std::vector<GtkWidget*> popups_;  // windows of runtime popups, still open
  SeparateMiniView* separate_mini_ = nullptr;

  std::function<bool(const NavigationStart&)> navigation_handler_;
  std::function<void()> new_document_handler_;
  std::function<NewWindowDecision(const NewWindowRequest&)> new_window_handler_;
  std::function<void(const WebMessage&)> message_handler_;
};

// The extension's file in the extensions directory.
inline constexpr char kWebExtensionFileName[] = "libzarn-web-extension.so";

// "--disable-gpu" among the browser arguments turns hardware acceleration off.
bool BrowserArgumentsDisableGpu(const std::string& arguments);

}  // namespace zarn::linux_backend
