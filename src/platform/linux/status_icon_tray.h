// The notification-area icon on Linux: an XEmbed system-tray icon
// (GtkStatusIcon), which every X11 tray host takes (trayer, stalonetray,
// the XFCE, MATE and LXDE panels; KDE and GNOME through their XEmbed
// bridges). A left click restores the window, the context click opens the
// host's menu; when a tray host appears or goes away the host is told to
// add its icon again.
#pragma once

#include <gtk/gtk.h>

#include <functional>

#include "host_core/ports.h"

namespace zarn::linux_backend {

class StatusIconTray final : public Tray {
 public:
  explicit StatusIconTray(EventLoop& loop);
  ~StatusIconTray() override;
  StatusIconTray(const StatusIconTray&) = delete;
  StatusIconTray& operator=(const StatusIconTray&) = delete;

  bool AddIcon() override;
  void RemoveIcon() override;
  bool IconExists() const override { return present_; }
  Status ShowMenu(const TrayMenu& menu, std::function<void(int)> on_chosen) override;

 private:
  static void OnActivate(GtkStatusIcon*, gpointer self);
  static void OnPopupMenu(GtkStatusIcon*, guint button, guint time, gpointer self);
  static void OnEmbeddedChanged(GObject*, GParamSpec*, gpointer self);
  static void OnItemActivated(GtkMenuItem* item, gpointer self);
  static void OnMenuDone(GtkMenuShell* menu, gpointer self);
  void DestroyMenu();

  EventLoop& loop_;
  GtkStatusIcon* icon_ = nullptr;
  bool present_ = false;
  GtkWidget* menu_ = nullptr;
  std::function<void(int)> on_chosen_;
  guint popup_button_ = 0;
  guint popup_time_ = 0;
};

}  // namespace zarn::linux_backend
