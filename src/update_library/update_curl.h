// The updater's HTTP client on libcurl: blocking GETs with an overall time
// limit, https only (plain http only when the request allows it, for a
// loopback service origin), no redirects followed. Each response is read
// in the caller's steps; curl is paused while the caller has not taken
// what arrived, so a large body never piles up in memory.
#pragma once

#include <memory>

#include "windows_update/update_ports.h"

namespace zarn {

class CurlHttpClient final : public HttpClient {
 public:
  CurlHttpClient();
  ~CurlHttpClient() override;
  CurlHttpClient(const CurlHttpClient&) = delete;
  CurlHttpClient& operator=(const CurlHttpClient&) = delete;

  // Any thread; one request per call.
  Result<std::unique_ptr<HttpResponse>> Get(const HttpRequest& request) override;

 private:
  bool initialised_ = false;
};

}  // namespace zarn
