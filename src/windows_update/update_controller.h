// The running app's side of updates, as HostState sees it: the state the
// preferences event reports and the page's update Commands.
#pragma once

#include <optional>
#include <string>

#include "host_core/pending_update.h"
#include "host_core/ports.h"

namespace zarn {

class UpdateController {
 public:
  virtual ~UpdateController() = default;

  // The loop that an update-check worker posts HostEvent kUpdateChecked to.
  // HostState attaches its loop when it is built and detaches (nullptr)
  // when it is torn down; detaching stops a running check and waits for
  // its worker, so nothing is posted to a loop that is gone. Without a loop
  // OnCheckUpdate starts nothing.
  virtual void AttachEventLoop(EventLoop* loop) = 0;

  // Whether this is an enrolled installation; fixed for the run.
  virtual bool Enrolled() const = 0;
  // An update check is running.
  virtual bool Checking() const = 0;
  // Version of the pending update, if any.
  virtual std::optional<std::string> PendingVersion() const = 0;

  // The checkUpdate Command. Starts a check on a worker thread when the
  // rules allow; the worker posts HostEvent kUpdateChecked with its result.
  // True when a check started (the caller then sends the preferences event).
  virtual bool OnCheckUpdate(bool updates_enabled) = 0;
  // HostEvent kUpdateChecked: the worker's result. The result is discarded
  // when updates were switched off meanwhile.
  virtual void OnUpdateChecked(std::optional<PendingUpdate> result, bool updates_enabled) = 0;
  // The applyUpdate Command: true when the updater took over and the app
  // must end its event loop. A pending update exists only while updates
  // are on (DropPending is called when they are switched off), so the
  // preference needs no second test here.
  virtual bool OnApplyUpdate() = 0;
  // Updates were switched off: drop the pending record (files stay on disk).
  virtual void DropPending() = 0;
};

}  // namespace zarn
