#include "platform/linux/gtk_window.h"

#include <cstdint>
#include <cstdio>
#include <string>
#include <utility>

#include <gdk/gdkx.h>
// Xlib's macro would shadow the host's Status type.
#undef Status

#include "platform/linux/app_icon.h"

namespace zarn::linux_backend {
namespace {

// What waits for a window's first frame runs after this long at the latest.
constexpr guint kFirstFrameOverdueMs = 1000;

std::string Hex(const Rgb& colour) {
  char text[8];
  std::snprintf(text, sizeof text, "#%02x%02x%02x", colour.r, colour.g, colour.b);
  return text;
}

}  // namespace

bool SetAppIcons(GtkWindow* window) {
  GList* icons = CreateAppIconList();
  if (icons == nullptr) return false;
  gtk_window_set_icon_list(window, icons);
  g_list_free_full(icons, g_object_unref);
  return true;
}

GtkHostWindow::GtkHostWindow(const WindowOptions& options)
    : options_(options), window_(GTK_WINDOW(gtk_window_new(GTK_WINDOW_TOPLEVEL))) {
  // Keep our own reference: GTK drops its own when the window is destroyed.
  g_object_ref_sink(window_);
  gtk_window_set_title(window_, options.title.c_str());
  if (options.width > 0 && options.height > 0) {
    gtk_window_set_default_size(window_, options.width, options.height);
  }
  if (options.min_width > 0 || options.min_height > 0) {
    GdkGeometry geometry{};
    geometry.min_width = options.min_width;
    geometry.min_height = options.min_height;
    gtk_window_set_geometry_hints(window_, nullptr, &geometry, GDK_HINT_MIN_SIZE);
  }
  gtk_window_set_decorated(window_, options.decorated ? TRUE : FALSE);
  if (options.always_on_top || options.role == WindowRole::kMini) {
    gtk_window_set_keep_above(window_, TRUE);
  }
  if (!options.taskbar_entry) {
    gtk_window_set_skip_taskbar_hint(window_, TRUE);
    gtk_window_set_skip_pager_hint(window_, TRUE);
  }
  g_signal_connect(window_, "delete-event", G_CALLBACK(OnDeleteEvent), this);
  g_signal_connect(window_, "notify::is-active", G_CALLBACK(OnActiveChanged), this);
}

GtkHostWindow::~GtkHostWindow() {
  if (frame_clock_ != nullptr) {
    g_signal_handler_disconnect(frame_clock_, after_paint_handler_);
    g_object_unref(frame_clock_);
  }
  if (first_frame_overdue_source_ != 0) g_source_remove(first_frame_overdue_source_);
  if (after_first_frame_source_ != 0) g_source_remove(after_first_frame_source_);
  g_signal_handlers_disconnect_by_data(window_, this);
  if (title_bar_css_ != nullptr) {
    gtk_style_context_remove_provider_for_screen(gtk_widget_get_screen(GTK_WIDGET(window_)),
                                                 GTK_STYLE_PROVIDER(title_bar_css_));
    g_object_unref(title_bar_css_);
  }
  gtk_widget_destroy(GTK_WIDGET(window_));
  g_object_unref(window_);
}

void GtkHostWindow::Show() {
  gtk_widget_show(GTK_WIDGET(window_));
  gtk_window_deiconify(window_);
  gtk_window_present(window_);
  WatchFirstFrame();
}

void GtkHostWindow::Hide() { gtk_widget_hide(GTK_WIDGET(window_)); }

bool GtkHostWindow::IsVisible() const {
  return gtk_widget_get_visible(GTK_WIDGET(window_)) != FALSE;
}

Status GtkHostWindow::ApplyIcons() {
  if (!SetAppIcons(window_)) return Status::Fail("the application icon could not be drawn");
  return Status::Ok();
}

void GtkHostWindow::ApplyTitleBarColours(const TitleBarColours& colours) {
  // The setting is shared by every window and each change reloads the theme,
  // so only the first window that asks for a different value pays for it.
  if (GtkSettings* settings = gtk_settings_get_default()) {
    gboolean dark = FALSE;
    g_object_get(settings, "gtk-application-prefer-dark-theme", &dark, nullptr);
    if ((dark != FALSE) != colours.dark_mode) {
      g_object_set(settings, "gtk-application-prefer-dark-theme", colours.dark_mode ? TRUE : FALSE,
                   nullptr);
    }
  }
  if (!options_.decorated) return;
  // Window managers draw their own title bars in their own colours; a
  // header bar is ours to colour. It can only be set before the window is
  // first shown.
  if (title_bar_ == nullptr) {
    if (gtk_widget_get_realized(GTK_WIDGET(window_))) return;
    title_bar_ = gtk_header_bar_new();
    // The bar's text and button cost the first frame more than the rest of
    // the window (fonts, the icon theme), so the first frame shows the bar in
    // its colours but empty, and the title and close button follow it.
    GtkWidget* empty = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 0);
    gtk_widget_show(empty);
    gtk_header_bar_set_custom_title(GTK_HEADER_BAR(title_bar_), empty);
    gtk_window_set_titlebar(window_, title_bar_);
    gtk_widget_show(title_bar_);
    after_first_frame_.insert(after_first_frame_.begin(), [this] { CompleteTitleBar(); });
  }
  // Classes unique to this window, so each window keeps its own colours.
  const std::string id = "zarn-window-" + std::to_string(reinterpret_cast<std::uintptr_t>(this));
  gtk_style_context_add_class(gtk_widget_get_style_context(GTK_WIDGET(window_)), id.c_str());
  gtk_style_context_add_class(gtk_widget_get_style_context(title_bar_), id.c_str());
  const std::string caption = Hex(colours.caption);
  const std::string text = Hex(colours.text);
  const std::string border = Hex(colours.border);
  const std::string css = "headerbar." + id + " { background: " + caption + "; color: " + text +
                          "; border-bottom: 1px solid " + border +
                          "; box-shadow: none; }\n"
                          "headerbar." +
                          id + " .title, headerbar." + id + " button { color: " + text +
                          "; }\n"
                          "window." +
                          id + " decoration { border: 1px solid " + border + "; }\n";
  if (title_bar_css_ == nullptr) {
    title_bar_css_ = gtk_css_provider_new();
    gtk_style_context_add_provider_for_screen(gtk_widget_get_screen(GTK_WIDGET(window_)),
                                              GTK_STYLE_PROVIDER(title_bar_css_),
                                              GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
  }
  // A parse failure only leaves the theme's colours.
  gtk_css_provider_load_from_data(title_bar_css_, css.c_str(), -1, nullptr);
}

void GtkHostWindow::SetCloseRequestHandler(std::function<void()> handler) {
  close_handler_ = std::move(handler);
}

NativeWindow GtkHostWindow::NativeHandle() const {
  // Only a shown window has an X11 window; it cannot be in front before.
  GdkWindow* window = gtk_widget_get_window(GTK_WIDGET(window_));
  if (window == nullptr || !GDK_IS_X11_WINDOW(window)) return 0;
  return static_cast<NativeWindow>(GDK_WINDOW_XID(window));
}

void GtkHostWindow::ShowInactiveOnTop() {
  gtk_window_set_keep_above(window_, TRUE);
  // Shown where it was, without taking the focus from the application in front.
  gtk_window_set_focus_on_map(window_, FALSE);
  gtk_widget_show(GTK_WIDGET(window_));
  if (GdkWindow* window = gtk_widget_get_window(GTK_WIDGET(window_))) gdk_window_raise(window);
  WatchFirstFrame();
}

Status GtkHostWindow::BeginMoveDrag() {
  if (!gtk_widget_get_visible(GTK_WIDGET(window_))) return Status::Fail("the window is hidden");
  GdkDisplay* display = gtk_widget_get_display(GTK_WIDGET(window_));
  GdkSeat* seat = display != nullptr ? gdk_display_get_default_seat(display) : nullptr;
  GdkDevice* pointer = seat != nullptr ? gdk_seat_get_pointer(seat) : nullptr;
  if (pointer == nullptr) return Status::Fail("no pointer");
  int x = 0;
  int y = 0;
  gdk_device_get_position(pointer, nullptr, &x, &y);
  // As if the caption had been pressed with the first button at the pointer.
  gtk_window_begin_move_drag(window_, 1, x, y, gtk_get_current_event_time());
  return Status::Ok();
}

void GtkHostWindow::SetActivationHandler(std::function<void()> handler) {
  activation_handler_ = std::move(handler);
}

void GtkHostWindow::CompleteTitleBar() {
  GtkHeaderBar* bar = GTK_HEADER_BAR(title_bar_);
  gtk_header_bar_set_title(bar, options_.title.c_str());
  gtk_header_bar_set_custom_title(bar, nullptr);  // back to the bar's own title
  gtk_header_bar_set_show_close_button(bar, TRUE);
}

void GtkHostWindow::AfterFirstFrame(std::function<void()> callback) {
  after_first_frame_.push_back(std::move(callback));
  if (first_frame_drawn_) {
    if (after_first_frame_source_ == 0) {
      after_first_frame_source_ = g_idle_add(&GtkHostWindow::RunAfterFirstFrame, this);
    }
    return;
  }
  WatchFirstFrame();
}

void GtkHostWindow::WatchFirstFrame() {
  if (first_frame_drawn_ || frame_clock_ != nullptr) return;
  // A window has a frame clock once it is realized, which showing does.
  GdkFrameClock* clock = gtk_widget_get_frame_clock(GTK_WIDGET(window_));
  if (clock == nullptr) return;
  frame_clock_ = GDK_FRAME_CLOCK(g_object_ref(clock));
  after_paint_handler_ =
      g_signal_connect(frame_clock_, "after-paint", G_CALLBACK(&GtkHostWindow::OnAfterPaint), this);
  // A window manager may keep a shown window unmapped (another workspace,
  // started minimised); it is not drawn then, and nothing should wait for it.
  first_frame_overdue_source_ =
      g_timeout_add(kFirstFrameOverdueMs, &GtkHostWindow::OnFirstFrameOverdue, this);
}

void GtkHostWindow::OnAfterPaint(GdkFrameClock*, gpointer self) {
  static_cast<GtkHostWindow*>(self)->FirstFrameDone();
}

gboolean GtkHostWindow::OnFirstFrameOverdue(gpointer data) {
  auto* self = static_cast<GtkHostWindow*>(data);
  self->first_frame_overdue_source_ = 0;
  self->FirstFrameDone();
  return G_SOURCE_REMOVE;
}

void GtkHostWindow::FirstFrameDone() {
  if (frame_clock_ != nullptr) {
    g_signal_handler_disconnect(frame_clock_, after_paint_handler_);
    g_object_unref(frame_clock_);
    frame_clock_ = nullptr;
    after_paint_handler_ = 0;
  }
  if (first_frame_overdue_source_ != 0) {
    g_source_remove(first_frame_overdue_source_);
    first_frame_overdue_source_ = 0;
  }
  first_frame_drawn_ = true;
  // Not inside the frame's paint cycle: at the loop's next turn.
  if (after_first_frame_source_ == 0) {
    after_first_frame_source_ = g_idle_add(&GtkHostWindow::RunAfterFirstFrame, this);
  }
}

gboolean GtkHostWindow::RunAfterFirstFrame(gpointer data) {
  auto* self = static_cast<GtkHostWindow*>(data);
  self->after_first_frame_source_ = 0;
  // A callback may destroy the window; nothing of it is used after them.
  std::vector<std::function<void()>> waiting = std::move(self->after_first_frame_);
  self->after_first_frame_.clear();
  for (std::function<void()>& callback : waiting) callback();
  return G_SOURCE_REMOVE;
}

void GtkHostWindow::OnActiveChanged(GObject*, GParamSpec*, gpointer self) {
  auto* window = static_cast<GtkHostWindow*>(self);
  if (window->activation_handler_) window->activation_handler_();
}

gboolean GtkHostWindow::OnDeleteEvent(GtkWidget*, GdkEvent*, gpointer self) {
  // The window stays; the handler hides it or ends the loop.
  auto* window = static_cast<GtkHostWindow*>(self);
  if (window->close_handler_) window->close_handler_();
  return TRUE;
}

}  // namespace zarn::linux_backend
