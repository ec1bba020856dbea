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
    gtk_header_bar_set_title(GTK_HEADER_BAR(title_bar_), options_.title.c_str());
    gtk_header_bar_set_show_close_button(GTK_HEADER_BAR(title_bar_), TRUE);
    gtk_window_set_titlebar(window_, title_bar_);
    gtk_widget_show(title_bar_);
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
