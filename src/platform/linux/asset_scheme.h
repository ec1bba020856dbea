// The custom scheme that carries the asset route on WebKitGTK. The engine
// cannot answer http(s) requests from the UI process, so the web-process
// extension rewrites a matching GET to "zarn-asset://bundle/<name>" and the
// UI process answers that scheme from the asset table.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zarn::linux_backend {

inline constexpr char kAssetScheme[] = "zarn-asset";

// "zarn-asset://bundle/" + the name, percent-encoded outside the URL's
// unreserved characters so the engine's URL parser keeps it intact.
std::string AssetSchemeUri(std::string_view name);

// The name carried by a URI made by AssetSchemeUri; nullopt for anything else.
std::optional<std::string> AssetNameFromSchemeUri(std::string_view uri);

// Web process: the URI a request is rewritten to, or nullopt when it goes to
// the network unchanged (the rules of MatchAssetRequest).
std::optional<std::string> RewriteAssetRequest(std::string_view prefix, std::string_view uri,
                                               std::string_view method);

// "Name: value\r\n" lines split into pairs; lines without a colon are skipped.
std::vector<std::pair<std::string, std::string>> ParseHeaderLines(std::string_view lines);

}  // namespace zarn::linux_backend
