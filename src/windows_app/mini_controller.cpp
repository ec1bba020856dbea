#include "windows_app/mini_controller.h"

#include "windows_app/bridge.h"
#include "windows_app/mini_rules.h"

namespace zarn {

NativeWindow MiniController::MainHandle() const {
  return resources_.main_window != nullptr ? resources_.main_window->NativeHandle() : 0;
}

NativeWindow MiniController::MiniHandle() const {
  return resources_.mini_window != nullptr ? resources_.mini_window->NativeHandle() : 0;
}

void MiniController::Open(const Mini& request, std::optional<bool> foreground_flag,
                          bool session_locked) {
  HostResources& res = resources_;
  if (res.mini_window == nullptr || res.main_view == nullptr) return;
  const NativeWindow foreground = system_.ForegroundWindow();
  const MiniRequest facts{
      .manual = request.manual,
      .foreground = foreground,
      .root_owner = foreground != 0 ? system_.DescribeWindow(foreground).root_owner : 0,
      .main_window = MainHandle(),
      .mini_window = MiniHandle(),
      .mini_open = open_,
      .session_locked = session_locked,
      .main_window_activated = main_window_activated_,
      .foreground_flag = foreground_flag};
  if (!AcceptMiniRequest(facts)) return;

  if (request.separate) {
    Result<std::unique_ptr<WebView>> view =
        platform_.CreateSeparateMiniView(*res.mini_window, *res.main_view, kSeparateMiniBackground);
    if (!view.ok()) {
      system_.Log("zarn: the separate mini view could not be created: " + view.error());
      return;
    }
    res.separate_mini_view = std::move(*view);
  } else if (Status moved = res.main_view->MoveTo(*res.mini_window); !moved.ok()) {
    system_.Log("zarn: the web view could not be moved to the mini window: " + moved.error());
    return;
  }
  open_ = true;
  main_window_activated_ = false;
  // The main window may have been hidden with its web view.
  res.main_view->SetVisible(true);
  page_.Event(kMiniEvent, "true");
  res.mini_window->ShowInactiveOnTop();
  system_.Log(request.separate ? "zarn: mini mode opened (separate view)"
                               : "zarn: mini mode opened (shared view)");
}

void MiniController::Close(bool returning) {
  HostResources& res = resources_;
  if (open_) {
    if (res.separate_mini_view == nullptr) {
      if (Status moved = res.main_view->MoveTo(*res.main_window); !moved.ok()) {
        system_.Log("zarn: the web view could not be moved back from the mini window: " +
                    moved.error());
        if (returning) ShowMainWindow(res);
        return;
      }
    } else {
      res.separate_mini_view.reset();
    }
    open_ = false;
    res.mini_window->Hide();
    res.main_view->SetVisible(res.main_window->IsVisible());
    page_.Event(kMiniEvent, "false");
    system_.Log("zarn: mini mode closed");
  }
  if (returning) ShowMainWindow(res);
}

void MiniController::Drag() {
  if (!open_) return;
  if (Status dragging = resources_.mini_window->BeginMoveDrag(); !dragging.ok()) {
    system_.Log("zarn: the mini window could not be dragged: " + dragging.error());
  }
}

void MiniController::TakeBackSharedView() {
  if (open_ && resources_.separate_mini_view == nullptr) Close(false);
}

void MiniController::Reset() {
  main_window_activated_ = false;
  Close(false);
}

}  // namespace zarn
