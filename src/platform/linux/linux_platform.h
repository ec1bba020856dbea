// The linux back end: GTK 3 windows on the GLib main loop and WebKitGTK 4.1
// web views.
#pragma once

#include <memory>
#include <string>

#include "host_core/ports.h"
#include "platform/linux/linux_system.h"

namespace zarn::linux_backend {

struct LinuxPlatformOptions {
  // The directory with the web-process extension (libzarn-web-extension.so).
  std::string web_extensions_dir;
};

class LinuxPlatform final : public Platform {
 public:
  explicit LinuxPlatform(LinuxPlatformOptions options);

  System& system() override { return system_; }
  Result<std::unique_ptr<EventLoop>> CreateEventLoop() override;
  Result<std::unique_ptr<Window>> CreateWindow(const WindowOptions& options) override;
  Result<std::unique_ptr<WebView>> CreateWebView(Window& parent,
                                                 const WebViewOptions& options) override;
  std::unique_ptr<Tray> CreateTray(EventLoop& loop) override;
  Result<std::unique_ptr<WebView>> CreateSeparateMiniView(Window& mini, WebView& main_view,
                                                          const Rgba& background) override;

 private:
  LinuxPlatformOptions options_;
  LinuxSystem system_;
};

// ZARN_WEB_EXTENSIONS_DIR when set, else "web-extensions" beside the
// running executable (/proc/self/exe).
std::string DefaultWebExtensionsDir();

}  // namespace zarn::linux_backend
