// The asset route: GET requests for the service origin + "/assets/" + a name
// in the asset table are answered from the table; everything else goes to
// the network untouched.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "host_core/ports.h"
#include "windows_app/asset_table.h"

namespace zarn {

// origin + "/assets/"
std::string AssetPrefix(std::string_view origin);

// The table entry a request is answered with, or nullptr when the request
// must go to the network: wrong prefix, a name not in the table (a query
// string or fragment is part of the name and so never matches), or a
// method other than exactly "GET".
const AssetEntry* MatchAssetRequest(std::string_view prefix, std::string_view url,
                                    std::string_view method);

// The full answer: status 200 "OK", the body, and the five asset headers.
ResourceResponse AssetResponse(const AssetEntry& entry);

// MatchAssetRequest + AssetResponse.
std::optional<ResourceResponse> AnswerAssetRequest(std::string_view prefix,
                                                   const ResourceRequest& request);

}  // namespace zarn
