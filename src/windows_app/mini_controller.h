// Mini mode, in the separate way (a second web view in the mini window that
// the page adopts as its popup) or the shared way (the main web view lent to
// the mini window).
#pragma once

#include <optional>

#include "host_core/ports.h"
#include "windows_app/bridge_codec.h"
#include "windows_app/host_resources.h"
#include "windows_app/page_channel.h"

namespace zarn {

// The separate mini view's background until the page paints.
inline constexpr Rgba kSeparateMiniBackground{20, 20, 20, 255};

class MiniController {
 public:
  MiniController(Platform& platform, HostResources& resources, PageChannel& page)
      : platform_(platform), system_(platform.system()), resources_(resources), page_(page) {}

  // The page's mini Command; what the foreground watcher knows decides
  // whether an automatic request is taken.
  void Open(const Mini& request, std::optional<bool> foreground_flag, bool session_locked);
  // Back to the main window; `returning` also shows it.
  void Close(bool returning);
  void Drag();
  // The user was in the main window.
  void NoteMainWindowActivated() { main_window_activated_ = true; }
  // The user came back to the main window: it takes a lent web view back
  // (a separate view stays the popup's).
  void TakeBackSharedView();
  // A new document: nothing is remembered and mini mode ends.
  void Reset();

  bool open() const { return open_; }
  bool main_window_activated() const { return main_window_activated_; }
  NativeWindow MainHandle() const;
  NativeWindow MiniHandle() const;

 private:
  Platform& platform_;
  System& system_;
  HostResources& resources_;
  PageChannel& page_;
  bool open_ = false;
  // The user was in the main window since mini mode last opened (or the
  // page last reset): an automatic mini request needs it.
  bool main_window_activated_ = false;
};

}  // namespace zarn
