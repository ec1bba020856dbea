// A top-level GtkWindow behind the host's Window port.
#pragma once

#include <gtk/gtk.h>

#include <functional>
#include <vector>

#include "host_core/ports.h"

namespace zarn::linux_backend {

class GtkHostWindow final : public Window {
 public:
  explicit GtkHostWindow(const WindowOptions& options);
  ~GtkHostWindow() override;
  GtkHostWindow(const GtkHostWindow&) = delete;
  GtkHostWindow& operator=(const GtkHostWindow&) = delete;

  void Show() override;
  void Hide() override;
  bool IsVisible() const override;
  Status ApplyIcons() override;
  void ApplyTitleBarColours(const TitleBarColours& colours) override;
  void SetCloseRequestHandler(std::function<void()> handler) override;
  NativeWindow NativeHandle() const override;
  void ShowInactiveOnTop() override;
  Status BeginMoveDrag() override;
  void SetActivationHandler(std::function<void()> handler) override;
  void AfterFirstFrame(std::function<void()> callback) override;

  GtkWindow* gtk_window() const { return window_; }

 private:
  static gboolean OnDeleteEvent(GtkWidget* widget, GdkEvent* event, gpointer self);
  static void OnActiveChanged(GObject* window, GParamSpec*, gpointer self);
  static void OnAfterPaint(GdkFrameClock* clock, gpointer self);
  static gboolean OnFirstFrameOverdue(gpointer self);
  // The first frame is done (or overdue): what waited runs at the loop's
  // next turn.
  void FirstFrameDone();
  static gboolean RunAfterFirstFrame(gpointer self);
  // Watches the frame clock for the first frame, once the window has one.
  void WatchFirstFrame();
  // The title and the close button, which the first frame does without.
  void CompleteTitleBar();

  WindowOptions options_;
  GtkWindow* window_;
  GtkWidget* title_bar_ = nullptr;  // owned by window_
  GtkCssProvider* title_bar_css_ = nullptr;
  std::function<void()> close_handler_;
  std::function<void()> activation_handler_;
  std::vector<std::function<void()>> after_first_frame_;
  bool first_frame_drawn_ = false;
  GdkFrameClock* frame_clock_ = nullptr;  // referenced while watched
  gulong after_paint_handler_ = 0;
  guint first_frame_overdue_source_ = 0;
  guint after_first_frame_source_ = 0;
};

// Gives the icon list to `window`; false when the icon could not be drawn.
bool SetAppIcons(GtkWindow* window);

}  // namespace zarn::linux_backend
