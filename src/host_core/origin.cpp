#include "host_core/origin.h"

#include <cstddef>
#include <vector>

#include "host_core/ascii.h"

namespace zarn {
namespace {

std::vector<std::string_view> SplitLabels(std::string_view host) {
  std::vector<std::string_view> labels;
  std::size_t start = 0;
  while (true) {
    const std::size_t dot = host.find('.', start);
    labels.push_back(host.substr(start, dot == std::string_view::npos ? dot : dot - start));
    if (dot == std::string_view::npos) {
      return labels;
    }
    start = dot + 1;
  }
}

bool AllDigits(std::string_view text) {
  if (text.empty()) {
    return false;
  }
  for (const char c : text) {
    if (!IsAsciiDigit(c)) {
      return false;
    }
  }
  return true;
}

// Four decimal parts 0-255 without leading zeros; `first` gets part one.
bool ParseIpv4(std::string_view host, int* first) {
  const std::vector<std::string_view> parts = SplitLabels(host);
  if (parts.size() != 4) {
    return false;
  }
  for (std::size_t i = 0; i < parts.size(); ++i) {
    const std::string_view part = parts[i];
    if (!AllDigits(part) || part.size() > 3 || (part.size() > 1 && part[0] == '0')) {
      return false;
    }
    int value = 0;
    for (const char c : part) {
      value = value * 10 + (c - '0');
    }
    if (value > 255) {
      return false;
    }
    if (i == 0) {
      *first = value;
    }
  }
  return true;
}

// A DNS name of lower-case labels. Browsers read a name whose last label is
// numeric as an IPv4 address, so such names are only accepted as one.
Status ValidateHostName(std::string_view host, bool* loopback) {
  for (const char c : host) {
    if (IsAsciiUpper(c)) {
      return Status::Fail("the host must be written in lower case");
    }
  }
  const std::vector<std::string_view> labels = SplitLabels(host);
  if (AllDigits(labels.back())) {
    int first = 0;
    if (!ParseIpv4(host, &first)) {
      return Status::Fail("the host is not a valid IPv4 address");
    }
    *loopback = first == 127;
    return Status::Ok();
  }
  if (host.size() > 253) {
    return Status::Fail("the host name is too long");
  }
  for (const std::string_view label : labels) {
    if (label.empty() || label.size() > 63) {
      return Status::Fail("the host name has an empty or over-long label");
    }
    for (const char c : label) {
      if (!IsAsciiLower(c) && !IsAsciiDigit(c) && c != '-') {
        return Status::Fail("the host may only contain a-z, 0-9, '-' and '.'");
      }
    }
    if (label.front() == '-' || label.back() == '-') {
      return Status::Fail("a host label may not start or end with '-'");
    }
  }
  *loopback = host == "localhost";
  return Status::Ok();
}

Status ValidatePort(std::string_view port, std::string_view default_port) {
  if (!AllDigits(port)) {
    return Status::Fail("the port must be a decimal number");
  }
  if (port[0] == '0') {
    return Status::Fail("the port must be 1-65535 without leading zeros");
  }
  if (port.size() > 5) {
    return Status::Fail("the port must be 1-65535");
  }
  int value = 0;
  for (const char c : port) {
    value = value * 10 + (c - '0');
  }
  if (value > 65535) {
    return Status::Fail("the port must be 1-65535");
  }
  // Browsers drop the scheme's default port from URLs, so an origin that
  // spells it out would never match the page's own addresses.
  if (port == default_port) {
    return Status::Fail("the scheme's default port must be left out");
  }
  return Status::Ok();
}

}  // namespace

Status ValidateOrigin(std::string_view origin) {
  if (origin.empty()) {
    return Status::Fail("it is empty");
  }
  bool http = false;
  std::string_view rest;
  if (origin.starts_with("https://")) {
    rest = origin.substr(8);
  } else if (origin.starts_with("http://")) {
    http = true;
    rest = origin.substr(7);
  } else {
    return Status::Fail("the scheme must be https (or http for a loopback host), in lower case");
  }
  if (rest.find('@') != std::string_view::npos) {
    return Status::Fail("it must not contain user information");
  }
  if (rest.find('/') != std::string_view::npos) {
    return Status::Fail("it must not have a path or a trailing slash");
  }
  if (rest.find('?') != std::string_view::npos) {
    return Status::Fail("it must not have a query");
  }
  if (rest.find('#') != std::string_view::npos) {
    return Status::Fail("it must not have a fragment");
  }
  if (rest.empty()) {
    return Status::Fail("the host is missing");
  }

  std::string_view host = rest;
  std::string_view port;
  bool has_port = false;
  bool loopback = false;
  if (rest.front() == '[') {
    const std::size_t close = rest.find(']');
    if (close == std::string_view::npos) {
      return Status::Fail("the IPv6 host is not closed");
    }
    host = rest.substr(0, close + 1);
    const std::string_view after = rest.substr(close + 1);
    if (!after.empty()) {
      if (after.front() != ':') {
        return Status::Fail("unexpected text after the IPv6 host");
      }
      has_port = true;
      port = after.substr(1);
    }
    if (host != "[::1]") {
      return Status::Fail("the only IPv6 host accepted is [::1]");
    }
    loopback = true;
  } else {
    const std::size_t colon = rest.find(':');
    if (colon != std::string_view::npos) {
      host = rest.substr(0, colon);
      port = rest.substr(colon + 1);
      has_port = true;
    }
    if (host.empty()) {
      return Status::Fail("the host is missing");
    }
    if (Status name = ValidateHostName(host, &loopback); !name.ok()) {
      return name;
    }
  }
  if (has_port) {
    if (Status valid = ValidatePort(port, http ? "80" : "443"); !valid.ok()) {
      return valid;
    }
  }
  if (http && !loopback) {
    return Status::Fail("http is only allowed for a loopback host (127.0.0.0/8, [::1], localhost)");
  }
  return Status::Ok();
}

bool IsOnOrigin(std::string_view url, std::string_view origin) {
  if (!url.starts_with(origin)) {
    return false;
  }
  return url.size() == origin.size() || url[origin.size()] == '/';
}

std::string ChooseOriginSetting(const std::optional<std::string>& flag,
                                const std::optional<std::string>& environment) {
  if (flag.has_value()) {
    return *flag;
  }
  // An empty variable counts as unset, as shells make it easy to leave one so.
  if (environment.has_value() && !environment->empty()) {
    return *environment;
  }
  return std::string(kDefaultOrigin);
}

}  // namespace zarn
