#include "windows_app/asset_route.h"

namespace zarn {

std::string AssetPrefix(std::string_view origin) { return std::string(origin) + "/assets/"; }

const AssetEntry* MatchAssetRequest(std::string_view prefix, std::string_view url,
                                    std::string_view method) {
  if (!url.starts_with(prefix)) {
    return nullptr;
  }
  // The rest is looked up unchanged: a query string or fragment stays part
  // of the name, so such a request never matches and goes to the network.
  const AssetEntry* entry = FindAsset(url.substr(prefix.size()));
  if (entry == nullptr || method != "GET") {
    return nullptr;
  }
  return entry;
}

ResourceResponse AssetResponse(const AssetEntry& entry) {
  ResourceResponse response;
  response.status = 200;
  response.reason = "OK";
  response.body = entry.body;
  response.headers.reserve(192);
  response.headers += "Content-Type: ";
  response.headers += entry.content_type;
  response.headers += "\r\nContent-Length: ";
  response.headers += std::to_string(entry.body.size());
  response.headers +=
      "\r\nX-Content-Type-Options: nosniff\r\n"
      "Cache-Control: public, max-age=31536000, immutable\r\n"
      "X-Zarn-Asset: embedded\r\n";
  return response;
}

std::optional<ResourceResponse> AnswerAssetRequest(std::string_view prefix,
                                                   const ResourceRequest& request) {
  const AssetEntry* entry = MatchAssetRequest(prefix, request.url, request.method);
  if (entry == nullptr) {
    return std::nullopt;
  }
  return AssetResponse(*entry);
}

}  // namespace zarn
