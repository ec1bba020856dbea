// The service origin: the scheme and host (and optional port) the host shows
// and trusts. Every origin test in the host goes through IsOnOrigin.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "host_core/result.h"

namespace zarn {

inline constexpr std::string_view kDefaultOrigin = "https://zarn.app";
inline constexpr std::string_view kOriginEnvironmentVariable = "ZARN_ORIGIN";

// Ok when `origin` is an allowed service origin, written exactly as the
// host compares it: "https://" (or "http://" for a loopback host) + a
// lower-case host + an optional ":port", nothing else. Otherwise the
// failure names the reason.
Status ValidateOrigin(std::string_view origin);

// True when `url` equals `origin` or continues it with "/"; so the origin
// followed by a port or by more host letters is not on it.
bool IsOnOrigin(std::string_view url, std::string_view origin);

// The setting's value, before validation: the command-line flag, else the
// environment variable, else the built-in default.
std::string ChooseOriginSetting(const std::optional<std::string>& flag,
                                const std::optional<std::string>& environment);

}  // namespace zarn
