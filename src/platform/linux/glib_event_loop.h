// The host's event loop on the GLib main context of the UI thread.
#pragma once

#include <glib.h>

#include <map>
#include <memory>
#include <vector>

#include "host_core/ports.h"

namespace zarn::linux_backend {

class GlibEventLoop final : public EventLoop {
 public:
  GlibEventLoop();
  ~GlibEventLoop() override;
  GlibEventLoop(const GlibEventLoop&) = delete;
  GlibEventLoop& operator=(const GlibEventLoop&) = delete;

  void Post(HostEvent event) override;
  void SetHandler(std::function<void(HostEvent)> handler) override;
  TimerId StartTimer(std::chrono::milliseconds period, std::function<void()> tick) override;
  void StopTimer(TimerId id) override;
  void Run() override;
  void Quit() override;

  // Shared with the idle source that drains posted events, so a drain
  // scheduled just before the loop is destroyed finds it gone.
  struct Queue;

 private:
  std::shared_ptr<Queue> queue_;
  GMainContext* context_;
  GMainLoop* main_loop_;
  TimerId next_timer_ = 1;
  std::map<TimerId, guint> timers_;  // our id -> GLib source id
  std::vector<guint> signal_sources_;
};

}  // namespace zarn::linux_backend
