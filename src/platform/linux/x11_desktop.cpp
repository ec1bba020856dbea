/*
 * Reads window facts through Xlib on the display that GDK already holds open. Queries get that
 * display from XDisplay and return an empty answer when it is not X11; those that touch other
 * programs' windows also hold an ErrorTrap, since such a window may be gone by the next request.
 * Property32 does the raw property reads, and the describing code builds on it. The watch hooks a
 * GDK filter onto the root window and re-reads the active window when its property changes, so its
 * callback runs inside GDK's event handling. The executable lookup stands apart and uses only
 * /proc.
 */
#include "platform/linux/x11_desktop.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <gdk/gdkx.h>
#include <gtk/gtk.h>
// Xlib's macro would shadow the host's Status type.
#undef Status

#include <filesystem>
#include <string_view>
#include <system_error>
#include <vector>

namespace zarn::linux_backend {
namespace {

// Null also when GDK runs on another backend such as Wayland; the macro on the last line is valid
// only for an X11 display, so the type check must come first.
Display* XDisplay() {
  GdkDisplay* display = gdk_display_get_default();
  if (display == nullptr || !GDK_IS_X11_DISPLAY(display)) return nullptr;
  return GDK_DISPLAY_XDISPLAY(display);
}

// Windows can vanish between two calls: errors are trapped, not fatal.
class ErrorTrap {
 public:
  // The constructor does not test the display, so make a trap only after XDisplay has returned
  // non-null. Push and pop must pair up, which the scope of the object ensures.
  ErrorTrap() : display_(gdk_display_get_default()) { gdk_x11_display_error_trap_push(display_); }
  ~ErrorTrap() { gdk_x11_display_error_trap_pop_ignored(display_); }
  ErrorTrap(const ErrorTrap&) = delete;
  ErrorTrap& operator=(const ErrorTrap&) = delete;

 private:
  GdkDisplay* display_;
};

// The 32-bit items of a property (X returns them as longs).
std::vector<unsigned long> Property32(Display* display, ::Window window, Atom property, Atom type) {
  Atom actual_type = None;
  int actual_format = 0;
  unsigned long count = 0;
  unsigned long remaining = 0;
  unsigned char* data = nullptr;
  std::vector<unsigned long> items;
  // The length counts 32-bit units, so at most 64 items are read and a longer property is cut off
  // there.
  const int status = XGetWindowProperty(display, window, property, 0, 64, False, type, &actual_type,
                                        &actual_format, &count, &remaining, &data);
  // When the stored type differs from the one asked for, X still reports Success but hands over no
  // items, so the actual type is checked too.
  if (status == Success && data != nullptr && (type == AnyPropertyType || actual_type == type) &&
      actual_format == 32) {
    // Format 32 means an array of C longs, 8 bytes each on 64-bit Linux; reading it as 32-bit
    // integers would yield every value split in two.
    const auto* values = reinterpret_cast<const unsigned long*>(data);
    items.assign(values, values + count);
  }
  // Xlib may allocate the buffer even when the result is not used, so it is freed outside the
  // check above.
  if (data != nullptr) XFree(data);
  return items;
}

// False makes the server create a name it does not know yet, so a watch can hold the atom before
// anyone has set the property.
Atom Intern(Display* display, const char* name) { return XInternAtom(display, name, False); }

}  // namespace

NativeWindow X11ActiveWindow() {
  Display* display = XDisplay();
  if (display == nullptr) return 0;
  ErrorTrap trap;
  const std::vector<unsigned long> active = Property32(
      display, DefaultRootWindow(display), Intern(display, "_NET_ACTIVE_WINDOW"), AnyPropertyType);
  return active.empty() ? 0 : static_cast<NativeWindow>(active.front());
}

// Starts from defaults and fills in what can be read, so a window that vanishes midway yields
// partial facts, with the window as its own root owner if no link was found.
WindowFacts X11DescribeWindow(NativeWindow window) {
  WindowFacts facts{
      .root_owner = window, .process_id = {}, .class_name = {}, .desktop_shell = false};
  Display* display = XDisplay();
  if (display == nullptr || window == 0) return facts;
  ErrorTrap trap;
  const auto xid = static_cast<::Window>(window);

  // The owner chain: transient-for links, bounded against cycles.
  ::Window root = xid;
  // A dialog C set transient for B, itself transient for A, ends at A after two steps. If A and B
  // point at each other, the loop stops after 16 steps instead of hanging.
  for (int depth = 0; depth < 16; ++depth) {
    ::Window owner = None;
    if (XGetTransientForHint(display, root, &owner) == 0 || owner == None || owner == root) break;
    root = owner;
  }
  facts.root_owner = static_cast<NativeWindow>(root);

  const std::vector<unsigned long> pid =
      Property32(display, xid, Intern(display, "_NET_WM_PID"), XA_CARDINAL);
  // A long can hold more than 32 bits, so a value that is zero or would be truncated by the cast
  // leaves the process unknown.
  if (!pid.empty() && pid.front() > 0 && pid.front() <= 0xFFFFFFFFul) {
    facts.process_id = static_cast<std::uint32_t>(pid.front());
  }

  XClassHint hint{};
  if (XGetClassHint(display, xid, &hint) != 0) {
    // Take the class before the frees below; Xlib allocates the two strings separately and the
    // caller owns both.
    if (hint.res_class != nullptr) facts.class_name = hint.res_class;
    if (hint.res_name != nullptr) XFree(hint.res_name);
    if (hint.res_class != nullptr) XFree(hint.res_class);
  }

  // Panels, docks and their menus are the desktop shell, whatever their class.
  const std::vector<unsigned long> types =
      Property32(display, xid, Intern(display, "_NET_WM_WINDOW_TYPE"), XA_ATOM);
  for (const char* shell :
       {"_NET_WM_WINDOW_TYPE_DOCK", "_NET_WM_WINDOW_TYPE_MENU", "_NET_WM_WINDOW_TYPE_DROPDOWN_MENU",
        "_NET_WM_WINDOW_TYPE_POPUP_MENU"}) {
    const Atom atom = Intern(display, shell);
    // A window may list several types in order of preference; one match among them is enough.
    for (const unsigned long type : types) facts.desktop_shell |= type == atom;
  }
  return facts;
}

bool X11TrayManagerPresent() {
  Display* display = XDisplay();
  if (display == nullptr) return false;
  // The selection name carries the screen number: screen 0 gives "_NET_SYSTEM_TRAY_S0".
  const std::string name = "_NET_SYSTEM_TRAY_S" + std::to_string(DefaultScreen(display));
  return XGetSelectionOwner(display, Intern(display, name.c_str())) != None;
}

struct X11ActiveWindowWatch::Impl {
  std::function<void(NativeWindow)> changed;
  GdkWindow* root = nullptr;
  Atom active_atom = None;

  // Sees the events of the root window before GDK translates them. It must return
  // GDK_FILTER_CONTINUE, or GDK and other filters would lose those events.
  static GdkFilterReturn Filter(GdkXEvent* native, GdkEvent*, gpointer data) {
    const auto* event = static_cast<const XEvent*>(native);
    auto* self = static_cast<Impl*>(data);
    if (event->type == PropertyNotify && event->xproperty.atom == self->active_atom) {
      // The event says only that the property changed, not its new value, so the value is read
      // again; 0 is passed on if there is none.
      self->changed(X11ActiveWindow());
    }
    return GDK_FILTER_CONTINUE;
  }
};

// Returns null without an X11 display, so callers must test the result.
std::unique_ptr<X11ActiveWindowWatch> X11ActiveWindowWatch::Start(
    std::function<void(NativeWindow)> changed) {
  Display* display = XDisplay();
  if (display == nullptr) return nullptr;
  std::unique_ptr<X11ActiveWindowWatch> watch(new X11ActiveWindowWatch());
  watch->impl_ = std::make_unique<Impl>();
  watch->impl_->changed = std::move(changed);
  watch->impl_->root = gdk_get_default_root_window();
  watch->impl_->active_atom = Intern(display, "_NET_ACTIVE_WINDOW");
  // Sets the old mask plus property changes; passing the new bit alone would drop the events GDK
  // already selected on the root window.
  gdk_window_set_events(watch->impl_->root,
                        static_cast<GdkEventMask>(gdk_window_get_events(watch->impl_->root) |
                                                  GDK_PROPERTY_CHANGE_MASK));
  // The filter keeps a raw pointer to Impl, whose heap address stays the same when the owning
  // unique_ptr moves. All fields are set before this call because the filter reads them.
  gdk_window_add_filter(watch->impl_->root, &Impl::Filter, watch->impl_.get());
  return watch;
}

X11ActiveWindowWatch::~X11ActiveWindowWatch() {
  if (impl_ != nullptr && impl_->root != nullptr) {
    // GDK finds the filter by function and data together, so both must match those given in Start.
    // Without the removal, the next event would reach a freed Impl.
    gdk_window_remove_filter(impl_->root, &Impl::Filter, impl_.get());
  }
}

std::optional<std::string> ProcessExecutablePath(std::uint32_t process_id) {
  std::error_code error;
  // With the error code, a process that has exited or may not be inspected gives nullopt instead
  // of an exception.
  std::string path =
      std::filesystem::read_symlink("/proc/" + std::to_string(process_id) + "/exe", error).string();
  if (error || path.empty()) return std::nullopt;
  // An executable replaced on disk (an update) keeps running under its old name.
  constexpr std::string_view kDeleted = " (deleted)";
  // "/opt/app/code (deleted)" becomes "/opt/app/code", so the name can still be matched.
  if (path.ends_with(kDeleted)) path.resize(path.size() - kDeleted.size());
  return path;
}

}  // namespace zarn::linux_backend
