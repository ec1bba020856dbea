// The host's ports: the few interfaces through which host logic reaches the
// platform. Host code never includes a platform header; each back end
// (src/platform/<name>) implements these. All calls happen on the UI thread
// unless a comment says otherwise.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host_core/file_port.h"
#include "host_core/host_event.h"
#include "host_core/result.h"

namespace zarn {

// ---------------------------------------------------------------- event loop

using TimerId = std::uint64_t;

// A desktop window as the system names it (HWND, X11 window id); 0 is none.
using NativeWindow = std::uintptr_t;

class EventLoop {
 public:
  virtual ~EventLoop() = default;
  // Any thread. The event reaches the handler on the UI thread, in order.
  virtual void Post(HostEvent event) = 0;
  virtual void SetHandler(std::function<void(HostEvent)> handler) = 0;
  // Repeating timer on the UI thread; returns an id for StopTimer.
  virtual TimerId StartTimer(std::chrono::milliseconds period, std::function<void()> tick) = 0;
  virtual void StopTimer(TimerId id) = 0;
  // Runs until Quit() is called.
  virtual void Run() = 0;
  virtual void Quit() = 0;
};

// ------------------------------------------------------------------- windows

struct Rgb {
  std::uint8_t r, g, b;
  bool operator==(const Rgb&) const = default;
};

struct TitleBarColours {
  bool dark_mode;
  Rgb caption;
  Rgb text;
  Rgb border;
  bool operator==(const TitleBarColours&) const = default;
};

enum class WindowRole : std::uint8_t { kMain, kMini };

struct WindowOptions {
  WindowRole role = WindowRole::kMain;
  std::string title;
  int width = 0;  // inner size, logical pixels
  int height = 0;
  int min_width = 0;
  int min_height = 0;
  bool always_on_top = false;
  bool decorated = true;
  // False keeps the window off the taskbar (and the pager).
  bool taskbar_entry = true;
};

class Window {
 public:
  virtual ~Window() = default;
  // Visible, un-minimised, and brought to the foreground.
  virtual void Show() = 0;
  virtual void Hide() = 0;
  virtual bool IsVisible() const = 0;
  // The executable's application icon at the small and the normal size.
  virtual Status ApplyIcons() = 0;
  // Failures are ignored by the caller; back ends do what their desktop allows.
  virtual void ApplyTitleBarColours(const TitleBarColours& colours) = 0;
  // Called when the user asks to close the window (close button, Alt+F4);
  // the window stays open unless the handler hides it or ends the loop.
  virtual void SetCloseRequestHandler(std::function<void()> handler) = 0;

  // The system's name for the window, to compare with the foreground
  // window; 0 while the window has none yet (never shown).
  virtual NativeWindow NativeHandle() const = 0;
  // Top of the z-order, always on top, shown without taking the focus and
  // without moving or resizing.
  virtual void ShowInactiveOnTop() = 0;
  // A system move of the window, as if its caption had been pressed at the
  // pointer's position. Failures are ignored by the caller.
  virtual Status BeginMoveDrag() = 0;
  // Called when the window becomes or stops being the active window of the
  // desktop (a window of another application took over, or ours came back).
  virtual void SetActivationHandler(std::function<void()> handler) = 0;
  // Runs `callback` once, from the running event loop, after the shown
  // window has drawn its first frame (at the next turn of the loop when it
  // already has; after a short while when the desktop does not let it
  // draw). Nothing runs if the window is destroyed first.
  virtual void AfterFirstFrame(std::function<void()> callback) = 0;
};

// ------------------------------------------------------------------ web view

struct Rgba {
  std::uint8_t r, g, b, a;
  bool operator==(const Rgba&) const = default;
};

struct WebViewOptions {
  std::string data_folder;
  std::string browser_arguments;
  Rgba background{0, 0, 0, 255};
  // Run at every document creation, before any page script, in this order.
  std::vector<std::string> init_scripts;
  // The service origin (scheme://host[:port]); back ends that decide some
  // routing outside the UI process need it.
  std::string origin;
};

struct NavigationStart {
  std::string url;
  bool user_initiated = false;
  bool is_redirect = false;
};

struct NewWindowRequest {
  std::string url;
  bool user_initiated = false;
};

enum class NewWindowDecision : std::uint8_t {
  kLeaveToRuntime,     // the engine opens its own popup
  kHandled,            // no window opens
  kAdoptSeparateMini,  // the separate mini view becomes the popup
};

struct ResourceRequest {
  std::string url;
  std::string method;
};

struct ResourceResponse {
  int status = 200;
  std::string reason;
  // Points into the read-only asset table; never owned.
  std::string_view body;
  // "Name: value\r\n" lines, in order.
  std::string headers;
};

struct WebMessage {
  std::string text;
  std::string sender_url;  // URL of the sending document
  bool main_frame = true;
};

class WebView {
 public:
  virtual ~WebView() = default;
  virtual Status Navigate(const std::string& url) = 0;
  // URL of the document now shown; empty when it cannot be read.
  virtual std::optional<std::string> CurrentSource() const = 0;
  // Fire-and-forget script in the top document.
  virtual void ExecuteScript(const std::string& script) = 0;
  virtual void SetVisible(bool visible) = 0;

  // Top-level navigation starts; return true to let it proceed.
  virtual Status SetNavigationHandler(std::function<bool(const NavigationStart&)> handler) = 0;
  // The top document is replaced: a navigation the handler let proceed has
  // committed. Frames' navigations and same-document navigations (a
  // fragment, the history API) keep the document and do not count.
  virtual Status SetNewDocumentHandler(std::function<void()> handler) = 0;
  virtual Status SetNewWindowHandler(
      std::function<NewWindowDecision(const NewWindowRequest&)> handler) = 0;
  // Requests whose URL starts with `prefix` are offered to `handler`; an
  // empty answer lets the request continue to the network unchanged.
  virtual Status AddResourceFilter(
      const std::string& prefix,
      std::function<std::optional<ResourceResponse>(const ResourceRequest&)> handler) = 0;
  virtual void SetWebMessageHandler(std::function<void(const WebMessage&)> handler) = 0;

  // Re-parents the view into `parent`, filling its client area. The view
  // stays the same view (same document, same handlers).
  virtual Status MoveTo(Window& parent) = 0;
};

// ---------------------------------------------------------------------- tray

// The notification-area menu, built fresh from the tray state each time it
// opens.
struct TrayMenuItem {
  int id = 0;
  std::string text;
  bool enabled = true;
  bool separator_before = false;
  bool operator==(const TrayMenuItem&) const = default;
};

struct TrayMenu {
  std::vector<TrayMenuItem> items;
  bool operator==(const TrayMenu&) const = default;
};

// The back end posts to the loop it was created with: kRestoreMain for a
// click on the icon, kTrayMenu for the icon's context request and
// kTaskbarCreated when the notification area comes back (or goes away), so
// the host adds the icon again.
class Tray {
 public:
  virtual ~Tray() = default;
  // Adds the notification icon; false when the desktop has no place for it.
  // Adding again (after the notification area restarted) is allowed.
  virtual bool AddIcon() = 0;
  virtual void RemoveIcon() = 0;
  virtual bool IconExists() const = 0;
  // Pops the menu up at the icon (or, failing that, at the pointer). Returns
  // at once; `on_chosen` runs later on the UI thread with the chosen item's
  // id, and not at all when the menu is dismissed. Fails when no menu could
  // be shown.
  virtual Status ShowMenu(const TrayMenu& menu, std::function<void(int)> on_chosen) = 0;
};

// -------------------------------------------------------------------- system

// A held named lock ("mutex"): released when destroyed.
class NamedMutex {
 public:
  virtual ~NamedMutex() = default;
};

struct MutexOpen {
  std::unique_ptr<NamedMutex> handle;
  bool already_existed = false;  // another process holds it
};

// What the host reads about a foreground window.
struct WindowFacts {
  NativeWindow root_owner = 0;  // the end of the owner chain; the window itself if unowned
  std::optional<std::uint32_t> process_id;
  std::string class_name;
  // A surface of the desktop shell (taskbar, panel, its menus and overflow)
  // that the desktop marks as such rather than by class name.
  bool desktop_shell = false;
};

class System {
 public:
  virtual ~System() = default;

  virtual std::optional<std::string> GetEnv(const std::string& name) const = 0;
  // The per-user data root below which "Zarn" lives; empty when unavailable.
  virtual std::optional<std::string> LocalAppDataDir() const = 0;

  // Open-or-create a session-local named mutex.
  virtual Result<MutexOpen> OpenMutex(const std::string& name) = 0;

  // The instance message: registered by every instance, broadcast by a
  // second instance, received by the running one.
  virtual Status RegisterInstanceMessage(const std::string& name) = 0;
  virtual Status BroadcastInstanceMessage() = 0;
  // From now on, each instance message received calls `on_message` on the
  // UI thread.
  virtual Status ListenForInstanceMessage(std::function<void()> on_message) = 0;

  // Files and directories: the same port the updater uses.
  virtual FilePort& files() = 0;

  virtual bool HighContrast() const = 0;
  // Hands the URL to the system's opener; never reports failure.
  virtual void OpenExternal(const std::string& url) = 0;
  // The start-up failure dialog (no owner window); returns when dismissed.
  virtual void ShowFatalMessage(const std::string& caption, const std::string& text) = 0;
  // The host's log (standard error on the desktop back ends).
  virtual void Log(const std::string& line) = 0;

  // ----- foreground window. A back end that cannot tell answers "nothing
  // known": 0, no process id, no image path.
  virtual NativeWindow ForegroundWindow() = 0;
  // Unknown facts stay empty; root_owner is the window itself when unowned.
  virtual WindowFacts DescribeWindow(NativeWindow window) = 0;
  // The full path of the process's executable image, in the platform's form.
  virtual std::optional<std::string> ProcessImagePath(std::uint32_t process_id) = 0;
  virtual std::uint32_t CurrentProcessId() const = 0;
  // Calls `changed` with the new foreground window whenever it changes;
  // the callback may run on any thread and must only post. Fails when the
  // system gives no notifications.
  virtual Status WatchForeground(std::function<void(NativeWindow)> changed) = 0;
  virtual void StopWatchingForeground() = 0;

  // ----- session lock: `changed(true)` when this session locks, false when
  // it unlocks. Fails when the system gives no notifications.
  virtual Status WatchSessionLock(std::function<void(bool locked)> changed) = 0;
  virtual void StopWatchingSessionLock() = 0;

  // ----- power: true on battery, false on mains, nullopt when unknown.
  virtual std::optional<bool> OnBattery() = 0;
  // Calls `changed` on every power notification (status, suspend, resume).
  virtual Status WatchPower(std::function<void()> changed) = 0;
  virtual void StopWatchingPower() = 0;
};

// ------------------------------------------------------------------ platform

// Creates the UI objects of one back end.
class Platform {
 public:
  virtual ~Platform() = default;
  virtual System& system() = 0;
  // Step 7 of start-up: made on the thread that runs the program entry.
  virtual Result<std::unique_ptr<EventLoop>> CreateEventLoop() = 0;
  virtual Result<std::unique_ptr<Window>> CreateWindow(const WindowOptions& options) = 0;
  // A web view filling `parent`, initially showing "about:blank".
  virtual Result<std::unique_ptr<WebView>> CreateWebView(Window& parent,
                                                         const WebViewOptions& options) = 0;
  virtual std::unique_ptr<Tray> CreateTray(EventLoop& loop) = 0;
  // The separate mini view: a web view in `mini` that shares `main_view`'s
  // engine, profile and data, and becomes the main page's popup when the
  // new-window policy answers kAdoptSeparateMini. It navigates nowhere but
  // "about:blank".
  virtual Result<std::unique_ptr<WebView>> CreateSeparateMiniView(Window& mini, WebView& main_view,
                                                                  const Rgba& background) = 0;
};

}  // namespace zarn
