// The policies that keep the main web view on the service origin and send
// everything else to the system browser.
#pragma once

#include <string>
#include <string_view>

#include "host_core/ports.h"

namespace zarn {

// Only these prefixes (exact, case-sensitive) reach the system's opener.
bool IsExternallyOpenable(std::string_view url);
// Hands `url` to System::OpenExternal when it is openable; ignores it otherwise.
void RunExternalOpener(System& system, const std::string& url);

struct NavigationVerdict {
  bool proceed = false;
  bool open_external = false;
  bool operator==(const NavigationVerdict&) const = default;
};

// Top-level navigations: the service origin and "about:blank" proceed;
// anything else is cancelled, and opened externally when the user started it
// and it is not a redirect.
NavigationVerdict DecideNavigation(const NavigationStart& navigation, std::string_view origin);

// DecideNavigation applied: runs the external opener and returns whether the
// navigation proceeds. The page reset waits for the new document
// (WebView::SetNewDocumentHandler).
bool HandleNavigation(const NavigationStart& navigation, std::string_view origin, System& system);

struct NewWindowVerdict {
  NewWindowDecision decision = NewWindowDecision::kHandled;
  bool open_external = false;
  bool operator==(const NewWindowVerdict&) const = default;
};

// window.open and target "_blank" from the main web view.
NewWindowVerdict DecideNewWindow(const NewWindowRequest& request, std::string_view origin,
                                 bool separate_mini_view_exists);

NewWindowDecision HandleNewWindow(const NewWindowRequest& request, std::string_view origin,
                                  bool separate_mini_view_exists, System& system);

}  // namespace zarn
