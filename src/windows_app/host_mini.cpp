// HostState: mini mode, in the separate way (a second web view in the mini
// window that the page adopts as its popup) or the shared way (the main web
// view lent to the mini window).
#include "windows_app/bridge.h"
#include "windows_app/host_state.h"
#include "windows_app/mini_rules.h"

namespace zarn {

NativeWindow HostState::MainHandle() const {
  return resources_->main_window != nullptr ? resources_->main_window->NativeHandle() : 0;
}

NativeWindow HostState::MiniHandle() const {
  return resources_->mini_window != nullptr ? resources_->mini_window->NativeHandle() : 0;
}

void HostState::OpenMini(const Mini& request) {
  HostResources& res = *resources_;
  if (res.mini_window == nullptr || res.main_view == nullptr) return;
  const NativeWindow foreground = system_.ForegroundWindow();
  const MiniRequest facts{
      .manual = request.manual,
      .foreground = foreground,
      .root_owner = foreground != 0 ? system_.DescribeWindow(foreground).root_owner : 0,
      .main_window = MainHandle(),
      .mini_window = MiniHandle(),
      .mini_open = mini_open_,
      .session_locked = session_locked_,
      .main_window_activated = main_window_activated_,
      .foreground_flag = foreground_flag_};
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
  mini_open_ = true;
  main_window_activated_ = false;
  // The main window may have been hidden with its web view.
  res.main_view->SetVisible(true);
  DispatchEvent(kMiniEvent, "true");
  res.mini_window->ShowInactiveOnTop();
  system_.Log(request.separate ? "zarn: mini mode opened (separate view)"
                               : "zarn: mini mode opened (shared view)");
}

void HostState::CloseMini(bool returning) {
  HostResources& res = *resources_;
  if (mini_open_) {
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
    mini_open_ = false;
    res.mini_window->Hide();
    res.main_view->SetVisible(res.main_window->IsVisible());
    DispatchEvent(kMiniEvent, "false");
    system_.Log("zarn: mini mode closed");
  }
  if (returning) ShowMainWindow(res);
}

void HostState::DragMini() {
  if (!mini_open_) return;
  if (Status dragging = resources_->mini_window->BeginMoveDrag(); !dragging.ok()) {
    system_.Log("zarn: the mini window could not be dragged: " + dragging.error());
  }
}

void HostState::OnMiniWindowCloseRequested() { CloseMini(false); }

}  // namespace zarn
