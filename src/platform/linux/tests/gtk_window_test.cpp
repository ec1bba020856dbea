#include "platform/linux/gtk_window.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/linux/gtk_support.h"
#include "windows_app/startup.h"

namespace zarn::linux_backend {
namespace {

// Turns the default main loop until `done` or about ten seconds have passed.
template <typename Done>
bool RunUntil(Done done) {
  bool expired = false;
  const guint timeout = g_timeout_add(
      10000, [](gpointer flag) { return *static_cast<bool*>(flag) = true, G_SOURCE_REMOVE; },
      &expired);
  while (!done() && !expired) g_main_context_iteration(nullptr, TRUE);
  if (!expired) g_source_remove(timeout);
  return done();
}

GtkHeaderBar* TitleBarOf(GtkHostWindow& window) {
  return GTK_HEADER_BAR(gtk_window_get_titlebar(window.gtk_window()));
}

TEST(GtkHostWindowTest, TheTitleAndCloseButtonAndWaitingWorkFollowTheFirstFrame) {
  if (!EnsureGtk()) GTEST_SKIP() << "no display; run under xvfb-run";
  GtkHostWindow window(MainWindowOptions());
  window.ApplyTitleBarColours(ZarnTitleBarColours());
  std::vector<std::string> seen;
  window.AfterFirstFrame([&] {
    // The title bar is complete before what waited for the frame runs.
    GtkHeaderBar* bar = TitleBarOf(window);
    seen.push_back(std::string("title ") + (gtk_header_bar_get_title(bar) != nullptr
                                                ? gtk_header_bar_get_title(bar)
                                                : "none"));
    seen.push_back(gtk_header_bar_get_show_close_button(bar) ? "close button" : "no close button");
  });

  window.Show();
  // Shown, but not yet drawn: the bar is there, empty.
  ASSERT_NE(TitleBarOf(window), nullptr);
  EXPECT_FALSE(gtk_header_bar_get_show_close_button(TitleBarOf(window)));
  EXPECT_NE(gtk_header_bar_get_custom_title(TitleBarOf(window)), nullptr);
  EXPECT_TRUE(seen.empty());

  ASSERT_TRUE(RunUntil([&] { return !seen.empty(); }));
  EXPECT_EQ(seen, (std::vector<std::string>{"title Zarn", "close button"}));
  EXPECT_EQ(gtk_header_bar_get_custom_title(TitleBarOf(window)), nullptr);

  // Asked again once drawn, it runs at the loop's next turn.
  bool later = false;
  window.AfterFirstFrame([&] { later = true; });
  EXPECT_FALSE(later);
  EXPECT_TRUE(RunUntil([&] { return later; }));
}

TEST(GtkHostWindowTest, WhatWaitsRunsSoonEvenWhenTheWindowIsNeverDrawn) {
  if (!EnsureGtk()) GTEST_SKIP() << "no display; run under xvfb-run";
  // Realized but never mapped, as under a window manager that keeps a new
  // window on another workspace.
  GtkHostWindow window(MainWindowOptions());
  gtk_widget_realize(GTK_WIDGET(window.gtk_window()));
  bool ran = false;
  window.AfterFirstFrame([&] { ran = true; });
  EXPECT_TRUE(RunUntil([&] { return ran; }));
  EXPECT_FALSE(gtk_widget_get_mapped(GTK_WIDGET(window.gtk_window())));
}

TEST(GtkHostWindowTest, NothingWaitingRunsForAWindowDestroyedBeforeItsFirstFrame) {
  if (!EnsureGtk()) GTEST_SKIP() << "no display; run under xvfb-run";
  bool ran = false;
  {
    GtkHostWindow window(MainWindowOptions());
    window.Show();
    window.AfterFirstFrame([&] { ran = true; });
  }
  // A second window's first frame shows the loop did turn past it.
  GtkHostWindow other(MiniWindowOptions());
  bool other_ran = false;
  other.AfterFirstFrame([&] { other_ran = true; });
  other.Show();
  ASSERT_TRUE(RunUntil([&] { return other_ran; }));
  EXPECT_FALSE(ran);
}

}  // namespace
}  // namespace zarn::linux_backend
