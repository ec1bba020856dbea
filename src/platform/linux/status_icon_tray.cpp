#include "platform/linux/status_icon_tray.h"

#include "platform/linux/app_icon.h"
#include "platform/linux/x11_desktop.h"

// GtkStatusIcon is deprecated in favour of desktop-specific protocols, but
// it is GTK 3's own XEmbed tray icon and the one every X11 tray host takes.
G_GNUC_BEGIN_IGNORE_DEPRECATIONS

namespace zarn::linux_backend {
namespace {

constexpr char kItemId[] = "zarn-menu-item-id";

}  // namespace

StatusIconTray::StatusIconTray(EventLoop& loop) : loop_(loop) {}

StatusIconTray::~StatusIconTray() {
  DestroyMenu();
  RemoveIcon();
}

bool StatusIconTray::AddIcon() {
  if (icon_ == nullptr) {
    GdkPixbuf* pixbuf = CreateAppIcon(64);
    if (pixbuf == nullptr) return false;
    icon_ = gtk_status_icon_new_from_pixbuf(pixbuf);
    g_object_unref(pixbuf);
    gtk_status_icon_set_tooltip_text(icon_, "Zarn");
    // Also its window class, by which tests find the docked icon.
    gtk_status_icon_set_name(icon_, "zarn-tray");
    g_signal_connect(icon_, "activate", G_CALLBACK(OnActivate), this);
    g_signal_connect(icon_, "popup-menu", G_CALLBACK(OnPopupMenu), this);
    g_signal_connect(icon_, "notify::embedded", G_CALLBACK(OnEmbeddedChanged), this);
  }
  gtk_status_icon_set_visible(icon_, TRUE);
  // The icon docks asynchronously; a tray host owning its selection takes it.
  present_ = X11TrayManagerPresent();
  return present_;
}

void StatusIconTray::RemoveIcon() {
  present_ = false;
  if (icon_ == nullptr) return;
  g_signal_handlers_disconnect_by_data(icon_, this);
  gtk_status_icon_set_visible(icon_, FALSE);
  g_object_unref(icon_);
  icon_ = nullptr;
}

void StatusIconTray::OnActivate(GtkStatusIcon*, gpointer self) {
  static_cast<StatusIconTray*>(self)->loop_.Post(RestoreMain{});
}

void StatusIconTray::OnPopupMenu(GtkStatusIcon*, guint button, guint time, gpointer data) {
  auto* self = static_cast<StatusIconTray*>(data);
  self->popup_button_ = button;
  self->popup_time_ = time;
  self->loop_.Post(TrayMenuRequested{});
}

void StatusIconTray::OnEmbeddedChanged(GObject*, GParamSpec*, gpointer self) {
  // A tray host appeared (the icon docked again by itself) or went away:
  // the host adds the icon again and learns whether there is a place for it.
  static_cast<StatusIconTray*>(self)->loop_.Post(TaskbarCreated{});
}

Status StatusIconTray::ShowMenu(const TrayMenu& model, std::function<void(int)> on_chosen) {
  DestroyMenu();
  GtkWidget* menu = gtk_menu_new();
  if (menu == nullptr) return Status::Fail("no menu");
  g_object_ref_sink(menu);
  for (const TrayMenuItem& entry : model.items) {
    if (entry.separator_before) {
      gtk_menu_shell_append(GTK_MENU_SHELL(menu), gtk_separator_menu_item_new());
    }
    GtkWidget* item = gtk_menu_item_new_with_label(entry.text.c_str());
    gtk_widget_set_sensitive(item, entry.enabled ? TRUE : FALSE);
    g_object_set_data(G_OBJECT(item), kItemId, GINT_TO_POINTER(entry.id));
    g_signal_connect(item, "activate", G_CALLBACK(OnItemActivated), this);
    gtk_menu_shell_append(GTK_MENU_SHELL(menu), item);
  }
  gtk_widget_show_all(menu);
  g_signal_connect(menu, "selection-done", G_CALLBACK(OnMenuDone), this);
  menu_ = menu;
  on_chosen_ = std::move(on_chosen);
  // At the icon when it is docked, else at the pointer.
  const bool docked = icon_ != nullptr && gtk_status_icon_is_embedded(icon_);
  gtk_menu_popup(GTK_MENU(menu), nullptr, nullptr, docked ? gtk_status_icon_position_menu : nullptr,
                 docked ? icon_ : nullptr, popup_button_,
                 popup_time_ != 0 ? popup_time_ : gtk_get_current_event_time());
  return Status::Ok();
}

void StatusIconTray::OnItemActivated(GtkMenuItem* item, gpointer data) {
  auto* self = static_cast<StatusIconTray*>(data);
  const int id = GPOINTER_TO_INT(g_object_get_data(G_OBJECT(item), kItemId));
  if (self->on_chosen_) {
    std::function<void(int)> chosen = std::move(self->on_chosen_);
    self->on_chosen_ = nullptr;
    chosen(id);
  }
}

void StatusIconTray::OnMenuDone(GtkMenuShell*, gpointer data) {
  // Destroyed later: the menu is still inside its own signal emission.
  auto* self = static_cast<StatusIconTray*>(data);
  if (self->menu_ == nullptr) return;
  GtkWidget* menu = self->menu_;
  self->menu_ = nullptr;
  g_signal_handlers_disconnect_by_data(menu, self);
  g_idle_add(
      [](gpointer widget) -> gboolean {
        gtk_widget_destroy(GTK_WIDGET(widget));
        g_object_unref(widget);
        return G_SOURCE_REMOVE;
      },
      menu);
}

void StatusIconTray::DestroyMenu() {
  if (menu_ == nullptr) return;
  g_signal_handlers_disconnect_by_data(menu_, this);
  gtk_widget_destroy(menu_);
  g_object_unref(menu_);
  menu_ = nullptr;
  on_chosen_ = nullptr;
}

}  // namespace zarn::linux_backend

G_GNUC_END_IGNORE_DEPRECATIONS
