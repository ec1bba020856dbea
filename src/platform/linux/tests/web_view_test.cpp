// The web view against the real engine: a page from a local HTTP server,
// the web-process extension from the build tree. Needs a display (xvfb-run).
#include "platform/linux/webkit_web_view.h"

#include <gtest/gtest.h>
#include <libsoup/soup.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/linux/gtk_support.h"
#include "platform/linux/gtk_window.h"
#include "platform/linux/separate_mini_view.h"
#include "windows_app/asset_route.h"
#include "windows_app/asset_table.h"

namespace zarn::linux_backend {
namespace {

// Serves `page` at /s/default, `frame` at /frame and a small script at any
// other path; records every request.
class PageServer {
 public:
  explicit PageServer(std::string page, std::string frame = "")
      : page_(std::move(page)), frame_(std::move(frame)) {
    server_ = soup_server_new(nullptr, nullptr);
    soup_server_add_handler(server_, nullptr, Handle, this, nullptr);
    GError* error = nullptr;
    if (!soup_server_listen_local(server_, 0, SOUP_SERVER_LISTEN_IPV4_ONLY, &error)) {
      ADD_FAILURE() << error->message;
      g_error_free(error);
      return;
    }
    GSList* uris = soup_server_get_uris(server_);
    port_ = g_uri_get_port(static_cast<GUri*>(uris->data));
    g_slist_free_full(uris, reinterpret_cast<GDestroyNotify>(g_uri_unref));
  }
  ~PageServer() { g_object_unref(server_); }
  PageServer(const PageServer&) = delete;
  PageServer& operator=(const PageServer&) = delete;

  std::string origin() const { return "http://127.0.0.1:" + std::to_string(port_); }
  // The same server under another host name: another origin.
  std::string foreign_origin() const { return "http://localhost:" + std::to_string(port_); }
  const std::vector<std::string>& requests() const { return requests_; }

 private:
  static void Handle(SoupServer*, SoupServerMessage* message, const char* path, GHashTable*,
                     gpointer data) {
    auto* self = static_cast<PageServer*>(data);
    self->requests_.push_back(std::string(soup_server_message_get_method(message)) + " " + path);
    const bool page = std::string(path) == "/s/default";
    const bool frame = std::string(path) == "/frame";
    const std::string body = page ? self->page_ : frame ? self->frame_ : "/* from the network */";
    soup_server_message_set_status(message, 200, nullptr);
    soup_server_message_set_response(message, page || frame ? "text/html" : "text/javascript",
                                     SOUP_MEMORY_COPY, body.data(), body.size());
  }

  std::string page_;
  std::string frame_;
  SoupServer* server_ = nullptr;
  guint port_ = 0;
  std::vector<std::string> requests_;
};

class WebViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!EnsureGtk()) GTEST_SKIP() << "no display; run under xvfb-run";
    char pattern[] = "/tmp/zarn-webview-test-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    data_folder_ = pattern;
    window_ = std::make_unique<GtkHostWindow>(WindowOptions{.role = WindowRole::kMain,
                                                            .title = "Zarn",
                                                            .width = 640,
                                                            .height = 480,
                                                            .min_width = 0,
                                                            .min_height = 0,
                                                            .always_on_top = false,
                                                            .decorated = true});
  }
  void TearDown() override {
    view_.reset();
    window_.reset();
    if (!data_folder_.empty()) std::filesystem::remove_all(data_folder_);
  }

  void Open(const PageServer& server, std::vector<std::string> init_scripts) {
    WebViewOptions options;
    options.data_folder = data_folder_;
    options.origin = server.origin();
    options.init_scripts = std::move(init_scripts);
    Result<std::unique_ptr<WebKitHostWebView>> view =
        WebKitHostWebView::Create(*window_, options, ZARN_TEST_WEB_EXTENSIONS_DIR);
    ASSERT_TRUE(view.ok()) << view.error();
    view_ = std::move(*view);
    view_->SetWebMessageHandler(
        [this](const WebMessage& message) { messages_.push_back(message); });
    window_->Show();
  }

  // Runs the main context until `done`, with a guard against a hung engine.
  static void IterateUntil(const std::function<bool()>& done) {
    bool expired = false;
    const guint guard = g_timeout_add_seconds(
        30,
        [](gpointer flag) {
          *static_cast<bool*>(flag) = true;
          return G_SOURCE_REMOVE;
        },
        &expired);
    while (!done() && !expired) g_main_context_iteration(nullptr, TRUE);
    if (!expired) g_source_remove(guard);
  }

  const WebMessage* WaitForMessage(std::size_t index) {
    IterateUntil([&] { return messages_.size() > index; });
    return messages_.size() > index ? &messages_[index] : nullptr;
  }

  std::string data_folder_;
  std::unique_ptr<GtkHostWindow> window_;
  std::unique_ptr<WebKitHostWebView> view_;
  std::vector<WebMessage> messages_;
};

TEST_F(WebViewTest, TableAssetsAreAnsweredLocallyAndOthersComeFromTheNetwork) {
  if (AssetTable().empty()) GTEST_SKIP() << "the asset table of this build is empty";
  const AssetEntry& entry = AssetTable().front();
  const std::string name(entry.name);
  PageServer server(
      "<script>(async () => {"
      " const local = await fetch('/assets/" +
      name +
      "');"
      " const body = await local.arrayBuffer();"
      " const remote = await fetch('/assets/not-in-the-table.js');"
      " window.chrome.webview.postMessage(JSON.stringify({"
      "  order: window.__order, status: local.status, length: body.byteLength,"
      "  type: local.headers.get('Content-Type'), asset: local.headers.get('X-Zarn-Asset'),"
      "  remote: remote.status }));"
      "})();</script>");
  ASSERT_NO_FATAL_FAILURE(
      Open(server, {"window.__order = ['first'];", "window.__order.push('second');"}));
  std::vector<ResourceRequest> offered;
  const std::string prefix = AssetPrefix(server.origin());
  ASSERT_TRUE(view_
                  ->AddResourceFilter(prefix,
                                      [&](const ResourceRequest& request) {
                                        offered.push_back(request);
                                        return AnswerAssetRequest(prefix, request);
                                      })
                  .ok());
  ASSERT_TRUE(view_->Navigate(server.origin() + "/s/default").ok());

  const WebMessage* report = WaitForMessage(0);
  ASSERT_NE(report, nullptr);
  EXPECT_EQ(report->text, "{\"order\":[\"first\",\"second\"],\"status\":200,\"length\":" +
                              std::to_string(entry.body.size()) + ",\"type\":\"" +
                              std::string(entry.content_type) +
                              "\",\"asset\":\"embedded\",\"remote\":200}");
  EXPECT_EQ(report->sender_url, server.origin() + "/s/default");
  ASSERT_EQ(offered.size(), 1u);
  EXPECT_EQ(offered[0].url, prefix + name);
  EXPECT_EQ(offered[0].method, "GET");
  EXPECT_EQ(server.requests(),
            (std::vector<std::string>{"GET /s/default", "GET /assets/not-in-the-table.js"}));
}

TEST_F(WebViewTest, NavigationsStartedByHostScriptsAreNotUserGestures) {
  PageServer server("<script>window.chrome.webview.postMessage('loaded');</script>");
  ASSERT_NO_FATAL_FAILURE(Open(server, {}));
  std::vector<NavigationStart> navigations;
  ASSERT_TRUE(view_
                  ->SetNavigationHandler([&](const NavigationStart& navigation) {
                    navigations.push_back(navigation);
                    return navigation.url.starts_with(server.origin() + "/");
                  })
                  .ok());
  ASSERT_TRUE(view_->Navigate(server.origin() + "/s/default").ok());
  ASSERT_NE(WaitForMessage(0), nullptr);

  // WebKit's own evaluate call would mark this navigation as the user's.
  const std::string foreign = server.foreign_origin() + "/elsewhere";
  view_->ExecuteScript("location.href = '" + foreign + "';");
  IterateUntil([&] { return navigations.size() >= 2; });
  ASSERT_EQ(navigations.size(), 2u);
  EXPECT_EQ(navigations[0].url, server.origin() + "/s/default");
  EXPECT_EQ(navigations[1].url, foreign);
  EXPECT_FALSE(navigations[1].user_initiated);
  EXPECT_FALSE(navigations[1].is_redirect);

  // Refused: the page is still there and still runs host scripts.
  view_->ExecuteScript("window.chrome.webview.postMessage('still ' + location.href);");
  const WebMessage* still = WaitForMessage(1);
  ASSERT_NE(still, nullptr);
  EXPECT_EQ(still->text, "still " + server.origin() + "/s/default");
  EXPECT_EQ(view_->CurrentSource(), server.origin() + "/s/default");
}

TEST_F(WebViewTest, RefusedNewWindowsOpenNothing) {
  PageServer server(
      "<script>const w = window.open('/popup');"
      " window.chrome.webview.postMessage('opened ' + (w !== null));</script>");
  ASSERT_NO_FATAL_FAILURE(Open(server, {}));
  std::vector<NewWindowRequest> requests;
  ASSERT_TRUE(view_
                  ->SetNewWindowHandler([&](const NewWindowRequest& request) {
                    requests.push_back(request);
                    return NewWindowDecision::kHandled;
                  })
                  .ok());
  ASSERT_TRUE(view_->Navigate(server.origin() + "/s/default").ok());
  const WebMessage* opened = WaitForMessage(0);
  ASSERT_NE(opened, nullptr);
  EXPECT_EQ(opened->text, "opened false");
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].url, server.origin() + "/popup");
  EXPECT_FALSE(requests[0].user_initiated);
}

}  // namespace
}  // namespace zarn::linux_backend

namespace zarn::linux_backend {
namespace {

TEST_F(WebViewTest, WebMessagesNameTheirFrameAndPopupsDoNotReachTheHost) {
  PageServer server(
      "<script>"
      "if (window.opener) {"
      "  window.chrome.webview.postMessage('from the popup');"
      "  window.opener.popupPosted = true;"
      "} else {"
      "  window.chrome.webview.postMessage('from the page');"
      "  window.open('/s/default');"
      "  const done = () => window.popupPosted && window.frameLoaded"
      "    ? window.chrome.webview.postMessage('done') : setTimeout(done, 50);"
      "  done();"
      "}"
      "</script><iframe src='/frame' onload='window.frameLoaded = true'></iframe>",
      "<script>window.chrome.webview.postMessage({ from: 'the frame' });</script>");
  ASSERT_NO_FATAL_FAILURE(Open(server, {}));
  ASSERT_TRUE(view_
                  ->SetNewWindowHandler(
                      [](const NewWindowRequest&) { return NewWindowDecision::kLeaveToRuntime; })
                  .ok());
  ASSERT_TRUE(view_->Navigate(server.origin() + "/s/default").ok());
  IterateUntil([&] { return !messages_.empty() && messages_.back().text == "done"; });

  ASSERT_EQ(messages_.size(), 3u);
  const std::string page = server.origin() + "/s/default";
  EXPECT_EQ(messages_[0].text, "from the page");
  EXPECT_EQ(messages_[0].sender_url, page);
  EXPECT_TRUE(messages_[0].main_frame);
  EXPECT_EQ(messages_[1].text, "{\"from\":\"the frame\"}");
  EXPECT_EQ(messages_[1].sender_url, server.origin() + "/frame");
  EXPECT_FALSE(messages_[1].main_frame);
  EXPECT_EQ(messages_[2].text, "done");
}

}  // namespace
}  // namespace zarn::linux_backend

namespace zarn::linux_backend {
namespace {

TEST_F(WebViewTest, ANewerSeparateMiniViewStaysTheOneThePopupGoesTo) {
  PageServer server("<html><body></body></html>");
  Open(server, {});
  GtkHostWindow mini(WindowOptions{.role = WindowRole::kMini, .title = "Zarn mini"});
  const Rgba background{20, 20, 20, 255};

  // The one it replaces goes away after the newer one is made.
  auto first = std::make_unique<SeparateMiniView>(mini, *view_, background);
  auto second = std::make_unique<SeparateMiniView>(mini, *view_, background);
  EXPECT_EQ(view_->separate_mini_view(), second.get());
  first.reset();
  EXPECT_EQ(view_->separate_mini_view(), second.get());
  second.reset();
  EXPECT_EQ(view_->separate_mini_view(), nullptr);

  // A replaced one outliving the main view must not reach back into it.
  auto replaced = std::make_unique<SeparateMiniView>(mini, *view_, background);
  auto current = std::make_unique<SeparateMiniView>(mini, *view_, background);
  view_.reset();
  EXPECT_EQ(replaced->AdoptAsPopup(), nullptr);
  EXPECT_EQ(current->AdoptAsPopup(), nullptr);
  replaced.reset();
  current.reset();
}

TEST_F(WebViewTest, CreationFailsWithoutTheWebExtension) {
  WebViewOptions options;
  options.data_folder = data_folder_;
  options.origin = "http://127.0.0.1:1";
  Result<std::unique_ptr<WebKitHostWebView>> view =
      WebKitHostWebView::Create(*window_, options, data_folder_ + "/no-extensions-here");
  ASSERT_FALSE(view.ok());
  EXPECT_NE(view.error().find("libzarn-web-extension.so"), std::string::npos) << view.error();
}

}  // namespace
}  // namespace zarn::linux_backend
