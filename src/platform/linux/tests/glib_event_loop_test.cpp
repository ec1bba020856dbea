#include "platform/linux/glib_event_loop.h"

#include <gtest/gtest.h>

#include <map>
#include <thread>
#include <utility>
#include <variant>
#include <vector>

namespace zarn::linux_backend {
namespace {

// Events told apart by a number they carry.
HostEvent Numbered(int n) { return TrayMenuChoice{.item = n}; }
int NumberOf(const HostEvent& event) { return std::get<TrayMenuChoice>(event).item; }

TEST(GlibEventLoop, DeliversPostsFromOtherThreadsOnTheLoopThreadInOrder) {
  GlibEventLoop loop;
  const std::thread::id ui_thread = std::this_thread::get_id();
  constexpr int kThreads = 4;
  constexpr int kEach = 500;
  // Per posting thread, the numbers it posted, in arrival order.
  std::map<int, std::vector<int>> seen;
  int total = 0;
  bool off_thread = false;
  loop.SetHandler([&](const HostEvent& event) {
    off_thread |= std::this_thread::get_id() != ui_thread;
    seen[NumberOf(event) / kEach].push_back(NumberOf(event) % kEach);
    if (++total == kThreads * kEach) loop.Quit();
  });
  std::vector<std::thread> posters;
  posters.reserve(kThreads);
  for (int t = 0; t < kThreads; ++t) {
    posters.emplace_back([&loop, t] {
      for (int i = 0; i < kEach; ++i) {
        loop.Post(Numbered(t * kEach + i));
      }
    });
  }
  loop.Run();
  for (std::thread& poster : posters) poster.join();
  EXPECT_FALSE(off_thread);
  ASSERT_EQ(seen.size(), static_cast<std::size_t>(kThreads));
  for (const auto& [thread, numbers] : seen) {
    ASSERT_EQ(numbers.size(), static_cast<std::size_t>(kEach)) << thread;
    for (int i = 0; i < kEach; ++i) ASSERT_EQ(numbers[i], i) << thread;
  }
}

TEST(GlibEventLoop, APostFromTheHandlerRunsAfterItNotInsideIt) {
  GlibEventLoop loop;
  int depth = 0;
  int deepest = 0;
  std::vector<int> order;
  loop.SetHandler([&](const HostEvent& event) {
    ++depth;
    deepest = std::max(deepest, depth);
    const int n = NumberOf(event);
    order.push_back(n);
    if (n < 3) loop.Post(Numbered(n + 1));
    if (n == 3) loop.Quit();
    --depth;
  });
  loop.Post(Numbered(0));
  loop.Run();
  EXPECT_EQ(deepest, 1);
  EXPECT_EQ(order, (std::vector<int>{0, 1, 2, 3}));
}

TEST(GlibEventLoop, ATimerStoppedInItsOwnTickNeverTicksAgain) {
  GlibEventLoop loop;
  int ticks = 0;
  TimerId fast = 0;
  fast = loop.StartTimer(std::chrono::milliseconds(1), [&] {
    ++ticks;
    loop.StopTimer(fast);
  });
  // Ends the run only after the stopped timer would have fired many times.
  int later_ticks = 0;
  TimerId later = 0;
  later = loop.StartTimer(std::chrono::milliseconds(30), [&] {
    if (++later_ticks == 2) {
      loop.StopTimer(later);
      loop.Quit();
    }
  });
  loop.Run();
  EXPECT_EQ(ticks, 1);
}

TEST(GlibEventLoop, EventsPostedToADestroyedLoopAreDropped) {
  int handled = 0;
  {
    GlibEventLoop loop;
    loop.SetHandler([&](const HostEvent&) { ++handled; });
    loop.Post(Numbered(1));
  }
  // The drain scheduled for the post runs now and finds the loop gone.
  while (g_main_context_iteration(nullptr, FALSE)) {
  }
  EXPECT_EQ(handled, 0);
}

}  // namespace
}  // namespace zarn::linux_backend
