#include "platform/linux/glib_event_loop.h"

#include <glib-unix.h>

#include <csignal>
#include <deque>
#include <initializer_list>
#include <mutex>
#include <utility>

namespace zarn::linux_backend {

struct GlibEventLoop::Queue {
  GMainContext* context = nullptr;
  std::mutex mutex;
  std::deque<HostEvent> events;  // guarded by mutex
  bool drain_scheduled = false;  // guarded by mutex
  bool alive = true;             // guarded by mutex
  // UI thread only.
  std::function<void(HostEvent)> handler;
};

namespace {

struct DrainData {
  std::shared_ptr<GlibEventLoop::Queue> queue;
};

gboolean DrainQueue(gpointer data) {
  const std::shared_ptr<GlibEventLoop::Queue> queue = static_cast<DrainData*>(data)->queue;
  std::deque<HostEvent> batch;
  {
    std::lock_guard lock(queue->mutex);
    queue->drain_scheduled = false;
    if (!queue->alive) return G_SOURCE_REMOVE;
    batch.swap(queue->events);
  }
  // Events posted while these run schedule a new drain that runs after
  // this one, so arrival order holds.
  for (HostEvent& event : batch) {
    if (queue->handler) queue->handler(std::move(event));
  }
  return G_SOURCE_REMOVE;
}

void FreeDrainData(gpointer data) { delete static_cast<DrainData*>(data); }

struct TimerData {
  std::function<void()> tick;
};

gboolean RunTimer(gpointer data) {
  static_cast<TimerData*>(data)->tick();
  return G_SOURCE_CONTINUE;
}

void FreeTimerData(gpointer data) { delete static_cast<TimerData*>(data); }

gboolean QuitOnSignal(gpointer main_loop) {
  g_main_loop_quit(static_cast<GMainLoop*>(main_loop));
  return G_SOURCE_CONTINUE;
}

}  // namespace

GlibEventLoop::GlibEventLoop()
    : queue_(std::make_shared<Queue>()),
      context_(g_main_context_ref_thread_default()),
      main_loop_(g_main_loop_new(context_, FALSE)) {
  queue_->context = context_;
  // SIGTERM (a session ending, a script stopping us) and SIGINT end the loop
  // like "Exit Zarn" does, so the host tears down and removes what it made.
  for (const int signal_number : {SIGTERM, SIGINT}) {
    GSource* source = g_unix_signal_source_new(signal_number);
    g_source_set_callback(source, QuitOnSignal, main_loop_, nullptr);
    signal_sources_.push_back(g_source_attach(source, context_));
    g_source_unref(source);
  }
}

GlibEventLoop::~GlibEventLoop() {
  {
    std::lock_guard lock(queue_->mutex);
    queue_->alive = false;
    queue_->events.clear();
  }
  for (const guint source_id : signal_sources_) {
    if (GSource* source = g_main_context_find_source_by_id(context_, source_id)) {
      g_source_destroy(source);
    }
  }
  for (const auto& [id, source_id] : timers_) {
    if (GSource* source = g_main_context_find_source_by_id(context_, source_id)) {
      g_source_destroy(source);
    }
  }
  g_main_loop_unref(main_loop_);
  g_main_context_unref(context_);
}

void GlibEventLoop::Post(HostEvent event) {
  std::lock_guard lock(queue_->mutex);
  if (!queue_->alive) return;
  queue_->events.push_back(std::move(event));
  if (queue_->drain_scheduled) return;
  queue_->drain_scheduled = true;
  // Attaching a source is thread-safe and wakes the context. Not
  // g_main_context_invoke: on the UI thread it would run the handler right
  // here, inside whatever posted.
  GSource* source = g_idle_source_new();
  g_source_set_priority(source, G_PRIORITY_DEFAULT);
  g_source_set_callback(source, DrainQueue, new DrainData{queue_}, FreeDrainData);
  g_source_attach(source, context_);
  g_source_unref(source);
}

void GlibEventLoop::SetHandler(std::function<void(HostEvent)> handler) {
  queue_->handler = std::move(handler);
}

TimerId GlibEventLoop::StartTimer(std::chrono::milliseconds period, std::function<void()> tick) {
  const auto interval = static_cast<guint>(period.count() > 0 ? period.count() : 1);
  GSource* source = g_timeout_source_new(interval);
  g_source_set_callback(source, RunTimer, new TimerData{std::move(tick)}, FreeTimerData);
  const guint source_id = g_source_attach(source, context_);
  g_source_unref(source);
  const TimerId id = next_timer_++;
  timers_.emplace(id, source_id);
  return id;
}

void GlibEventLoop::StopTimer(TimerId id) {
  const auto it = timers_.find(id);
  if (it == timers_.end()) return;
  // Safe from inside the timer's own tick: GLib keeps the callback data
  // alive until the dispatch returns.
  if (GSource* source = g_main_context_find_source_by_id(context_, it->second)) {
    g_source_destroy(source);
  }
  timers_.erase(it);
}

void GlibEventLoop::Run() { g_main_loop_run(main_loop_); }

void GlibEventLoop::Quit() { g_main_loop_quit(main_loop_); }

}  // namespace zarn::linux_backend
