#include "platform/linux/linux_platform.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <utility>

#include "platform/linux/glib_event_loop.h"
#include "platform/linux/gtk_support.h"
#include "platform/linux/gtk_window.h"
#include "platform/linux/separate_mini_view.h"
#include "platform/linux/status_icon_tray.h"
#include "platform/linux/webkit_web_view.h"

namespace zarn::linux_backend {
namespace {

constexpr char kNoDisplay[] = "GTK could not be initialised: no display (is DISPLAY set?)";

}  // namespace

std::string DefaultWebExtensionsDir() {
  if (const char* dir = std::getenv("ZARN_WEB_EXTENSIONS_DIR"); dir != nullptr && *dir != '\0') {
    return dir;
  }
  std::error_code error;
  const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) return "web-extensions";
  return (exe.parent_path() / "web-extensions").string();
}

LinuxPlatform::LinuxPlatform(LinuxPlatformOptions options) : options_(std::move(options)) {}

Result<std::unique_ptr<EventLoop>> LinuxPlatform::CreateEventLoop() {
  if (!EnsureGtk()) return Result<std::unique_ptr<EventLoop>>::Fail(kNoDisplay);
  return std::unique_ptr<EventLoop>(std::make_unique<GlibEventLoop>());
}

Result<std::unique_ptr<Window>> LinuxPlatform::CreateWindow(const WindowOptions& options) {
  if (!EnsureGtk()) return Result<std::unique_ptr<Window>>::Fail(kNoDisplay);
  return std::unique_ptr<Window>(std::make_unique<GtkHostWindow>(options));
}

Result<std::unique_ptr<WebView>> LinuxPlatform::CreateWebView(Window& parent,
                                                              const WebViewOptions& options) {
  auto* window = dynamic_cast<GtkHostWindow*>(&parent);
  if (window == nullptr) {
    return Result<std::unique_ptr<WebView>>::Fail("the parent is not a window of this back end");
  }
  Result<std::unique_ptr<WebKitHostWebView>> view =
      WebKitHostWebView::Create(*window, options, options_.web_extensions_dir);
  if (!view.ok()) return Result<std::unique_ptr<WebView>>::Fail(view.error());
  return std::unique_ptr<WebView>(std::move(*view));
}

std::unique_ptr<Tray> LinuxPlatform::CreateTray(EventLoop& loop) {
  return std::make_unique<StatusIconTray>(loop);
}

Result<std::unique_ptr<WebView>> LinuxPlatform::CreateSeparateMiniView(Window& mini,
                                                                       WebView& main_view,
                                                                       const Rgba& background) {
  auto* window = dynamic_cast<GtkHostWindow*>(&mini);
  auto* view = dynamic_cast<WebKitHostWebView*>(&main_view);
  if (window == nullptr || view == nullptr) {
    return Result<std::unique_ptr<WebView>>::Fail("not a window and web view of this back end");
  }
  return std::unique_ptr<WebView>(std::make_unique<SeparateMiniView>(*window, *view, background));
}

}  // namespace zarn::linux_backend
