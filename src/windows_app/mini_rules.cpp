#include "windows_app/mini_rules.h"

namespace zarn {

bool AnotherApplicationInFront(const MiniRequest& r) {
  return r.foreground != 0 && r.root_owner != r.main_window && r.root_owner != r.mini_window &&
         r.foreground != r.main_window;
}

bool AcceptMiniRequest(const MiniRequest& r) {
  if (r.mini_open || r.session_locked) return false;
  if (!AnotherApplicationInFront(r)) return r.manual;
  if (r.manual) return true;
  return r.main_window_activated && r.foreground != r.mini_window && r.foreground_flag == false;
}

}  // namespace zarn
