// What the host reads from the X11 desktop: the active window (as the
// window manager publishes it in _NET_ACTIVE_WINDOW), a window's owner,
// process, class and type, and whether a notification area is there. Every
// function degrades to "nothing known" without an X11 display.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "host_core/ports.h"

namespace zarn::linux_backend {

// 0 when there is no X11 display or the window manager does not say.
NativeWindow X11ActiveWindow();
WindowFacts X11DescribeWindow(NativeWindow window);
// Whether a system tray (XEmbed notification area) owns its selection on
// the default screen.
bool X11TrayManagerPresent();

// Calls `changed` with the new active window whenever the window manager
// changes _NET_ACTIVE_WINDOW, until the watch is destroyed.
class X11ActiveWindowWatch {
 public:
  static std::unique_ptr<X11ActiveWindowWatch> Start(std::function<void(NativeWindow)> changed);
  ~X11ActiveWindowWatch();
  X11ActiveWindowWatch(const X11ActiveWindowWatch&) = delete;
  X11ActiveWindowWatch& operator=(const X11ActiveWindowWatch&) = delete;

 private:
  X11ActiveWindowWatch() = default;
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

// "/proc/<pid>/exe" resolved: the executable's full path.
std::optional<std::string> ProcessExecutablePath(std::uint32_t process_id);

}  // namespace zarn::linux_backend
