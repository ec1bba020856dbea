#include "windows_app/web_policy.h"

#include "host_core/origin.h"

namespace zarn {

namespace {
constexpr std::string_view kBlankPage = "about:blank";
}  // namespace

bool IsExternallyOpenable(std::string_view url) {
  return url.starts_with("https://") || url.starts_with("http://") || url.starts_with("mailto:");
}

void RunExternalOpener(System& system, const std::string& url) {
  if (IsExternallyOpenable(url)) {
    system.OpenExternal(url);
  }
}

NavigationVerdict DecideNavigation(const NavigationStart& navigation, std::string_view origin) {
  if (navigation.url == kBlankPage || IsOnOrigin(navigation.url, origin)) {
    return {.proceed = true, .open_external = false};
  }
  return {.proceed = false, .open_external = navigation.user_initiated && !navigation.is_redirect};
}

bool HandleNavigation(const NavigationStart& navigation, std::string_view origin, System& system) {
  const NavigationVerdict verdict = DecideNavigation(navigation, origin);
  if (verdict.open_external) {
    RunExternalOpener(system, navigation.url);
  }
  return verdict.proceed;
}

NewWindowVerdict DecideNewWindow(const NewWindowRequest& request, std::string_view origin,
                                 bool separate_mini_view_exists) {
  if (request.url == kBlankPage && separate_mini_view_exists) {
    return {.decision = NewWindowDecision::kAdoptSeparateMini, .open_external = false};
  }
  const std::string_view url = request.url;
  const bool on_origin =
      IsOnOrigin(url, origin) || (url.starts_with("blob:") && IsOnOrigin(url.substr(5), origin));
  if (request.user_initiated && on_origin) {
    return {.decision = NewWindowDecision::kLeaveToRuntime, .open_external = false};
  }
  return {.decision = NewWindowDecision::kHandled, .open_external = request.user_initiated};
}

NewWindowDecision HandleNewWindow(const NewWindowRequest& request, std::string_view origin,
                                  bool separate_mini_view_exists, System& system) {
  const NewWindowVerdict verdict = DecideNewWindow(request, origin, separate_mini_view_exists);
  if (verdict.open_external) {
    RunExternalOpener(system, request.url);
  }
  return verdict.decision;
}

}  // namespace zarn
