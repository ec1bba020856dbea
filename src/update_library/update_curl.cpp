/*
 * Turns curl's callback-driven transfer into a blocking, pull-style response. Get starts a
 * CurlResponse and pumps it until the final headers are in; after that the transfer advances only
 * while the caller is inside Read. Curl's callbacks fill a buffer that Read drains, and they pause
 * the transfer when the buffer is full. The callbacks run on the calling thread, inside Pump or
 * when Read resumes the transfer, so the shared fields have no lock and a response belongs to one
 * thread at a time.
 */
#include "update_library/update_curl.h"

#include <curl/curl.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>

#include "host_core/host_version.h"
#include "windows_update/update_version.h"

namespace zarn {
namespace {

// What curl may hand over before it is paused: one read step of the caller.
constexpr std::size_t kMaxBuffered = 65536;
// Longest single wait for the network, and so roughly how long a cancellation can go unnoticed
// while nothing arrives.
constexpr long kPollMilliseconds = 100;

// Curl holds raw pointers to this object and to its error buffer, so it must stay at one address
// while the handle lives; hence no copies.
class CurlResponse final : public HttpResponse {
 public:
  CurlResponse() = default;
  ~CurlResponse() override {
    // The easy handle leaves the multi handle before either is destroyed, as libcurl requires. The
    // null checks cover a Start that failed halfway.
    if (multi_ != nullptr && easy_ != nullptr) curl_multi_remove_handle(multi_, easy_);
    if (easy_ != nullptr) curl_easy_cleanup(easy_);
    if (multi_ != nullptr) curl_multi_cleanup(multi_);
  }
  CurlResponse(const CurlResponse&) = delete;
  CurlResponse& operator=(const CurlResponse&) = delete;

  Status Start(const HttpRequest& request);
  // Runs the transfer until the response's headers are in (or it ended).
  Status AwaitHeaders();

  int status() const override { return status_; }
  Result<std::size_t> Read(std::uint8_t* buffer, std::size_t capacity) override;

 private:
  static std::size_t OnBody(char* data, std::size_t size, std::size_t count, void* self);
  static std::size_t OnHeader(char* data, std::size_t size, std::size_t count, void* self);
  // One step of the transfer: let curl work, then wait briefly for the
  // network. Fails when the request was cancelled.
  Status Pump();
  std::string TransferError() const;
  std::size_t Buffered() const { return buffer_.size() - offset_; }

  CURLM* multi_ = nullptr;
  CURL* easy_ = nullptr;
  // Borrowed from the request and read on each Pump, so the flag must outlive the response; null
  // means the request cannot be cancelled.
  const std::atomic<bool>* cancelled_ = nullptr;
  char error_[CURL_ERROR_SIZE] = {};
  std::string buffer_;
  // Start of the unread bytes in buffer_; what lies before it has already been given to the
  // caller.
  std::size_t offset_ = 0;
  bool paused_ = false;
  bool headers_done_ = false;
  bool done_ = false;
  CURLcode result_ = CURLE_OK;
  int status_ = 0;
};

Status CurlResponse::Start(const HttpRequest& request) {
  cancelled_ = request.cancelled;
  multi_ = curl_multi_init();
  easy_ = curl_easy_init();
  if (multi_ == nullptr || easy_ == nullptr) return Status::Fail("curl could not be initialised");
  const char* protocols = request.allow_http ? "http,https" : "https";
  const std::string agent = "Zarn/" + std::string(kHostVersion);
  // The chain stops at the first refused option, so a restriction that curl does not accept fails
  // the request instead of being dropped. Curl copies the strings, so the local agent may go out
  // of scope.
  bool set = curl_easy_setopt(easy_, CURLOPT_URL, request.url.c_str()) == CURLE_OK &&
             curl_easy_setopt(easy_, CURLOPT_PROTOCOLS_STR, protocols) == CURLE_OK &&
             curl_easy_setopt(easy_, CURLOPT_REDIR_PROTOCOLS_STR, protocols) == CURLE_OK &&
             curl_easy_setopt(easy_, CURLOPT_FOLLOWLOCATION, 0L) == CURLE_OK &&
             curl_easy_setopt(easy_, CURLOPT_TIMEOUT_MS,
                              static_cast<long>(request.time_limit.count())) == CURLE_OK &&
             curl_easy_setopt(easy_, CURLOPT_NOSIGNAL, 1L) == CURLE_OK &&
             curl_easy_setopt(easy_, CURLOPT_USERAGENT, agent.c_str()) == CURLE_OK &&
             curl_easy_setopt(easy_, CURLOPT_ERRORBUFFER, error_) == CURLE_OK &&
             curl_easy_setopt(easy_, CURLOPT_WRITEFUNCTION, &CurlResponse::OnBody) == CURLE_OK &&
             curl_easy_setopt(easy_, CURLOPT_WRITEDATA, this) == CURLE_OK &&
             curl_easy_setopt(easy_, CURLOPT_HEADERFUNCTION, &CurlResponse::OnHeader) == CURLE_OK &&
             curl_easy_setopt(easy_, CURLOPT_HEADERDATA, this) == CURLE_OK;
  if (!set) return Status::Fail("curl refused an option");
  // To curl a timeout of 0 means no limit at all, so it is refused here before the transfer
  // begins.
  if (request.time_limit.count() <= 0) return Status::Fail("the request has no time limit");
  if (curl_multi_add_handle(multi_, easy_) != CURLM_OK) {
    return Status::Fail("curl could not start the request");
  }
  return Status::Ok();
}

std::size_t CurlResponse::OnBody(char* data, std::size_t size, std::size_t count, void* self) {
  auto* response = static_cast<CurlResponse*>(self);
  const std::size_t bytes = size * count;
  // With 60000 bytes unread, a chunk of 16384 would make 76384, over 65536, so curl is paused. An
  // empty buffer takes a chunk of any size; otherwise one larger than the limit could never be
  // delivered.
  if (response->Buffered() > 0 && response->Buffered() + bytes > kMaxBuffered) {
    response->paused_ = true;
    return CURL_WRITEFUNC_PAUSE;  // curl keeps these bytes and offers them again
  }
  // Once everything has been read, the storage is reused from the start instead of growing behind
  // the offset.
  if (response->offset_ == response->buffer_.size()) {
    response->buffer_.clear();
    response->offset_ = 0;
  }
  response->buffer_.append(data, bytes);
  return bytes;
}

std::size_t CurlResponse::OnHeader(char* data, std::size_t size, std::size_t count, void* self) {
  auto* response = static_cast<CurlResponse*>(self);
  const std::size_t bytes = size * count;
  const std::string_view line(data, bytes);
  // Curl passes one header line per call, without a terminating zero; a blank line closes the
  // block. After a 103 block the code is below 200 and waiting goes on; the 200 block that follows
  // sets the status.
  if (line == "\r\n" || line == "\n") {
    // The end of one response's headers; interim (1xx) responses go on.
    long code = 0;
    curl_easy_getinfo(response->easy_, CURLINFO_RESPONSE_CODE, &code);
    if (code >= 200) {
      response->headers_done_ = true;
      response->status_ = static_cast<int>(code);
    }
  }
  // Any other count would make curl abort the transfer.
  return bytes;
}

Status CurlResponse::Pump() {
  if (cancelled_ != nullptr && cancelled_->load()) return Status::Fail("the request was cancelled");
  int running = 0;
  if (curl_multi_perform(multi_, &running) != CURLM_OK) {
    return Status::Fail("curl failed to run the request");
  }
  int queued = 0;
  // The result of a finished transfer comes only through this queue, so it is drained after each
  // perform.
  while (CURLMsg* message = curl_multi_info_read(multi_, &queued)) {
    if (message->msg == CURLMSG_DONE && message->easy_handle == easy_) {
      done_ = true;
      result_ = message->data.result;
    }
  }
  // Waits only if the caller still lacks something: with the headers in and bytes buffered, it can
  // go on at once.
  if (!done_ && (!headers_done_ || Buffered() == 0)) {
    curl_multi_poll(multi_, nullptr, 0, kPollMilliseconds, nullptr);
  }
  return Status::Ok();
}

std::string CurlResponse::TransferError() const {
  // Curl's own message is more specific, but it may be left empty; the general text for the code
  // stands in then.
  if (error_[0] != '\0') return error_;
  return curl_easy_strerror(result_);
}

Status CurlResponse::AwaitHeaders() {
  while (!headers_done_ && !done_) {
    if (Status step = Pump(); !step.ok()) return step;
  }
  // The transfer ended without a final header block. If the headers did arrive, a later error is
  // not reported here but by Read, after the bytes received before it.
  if (!headers_done_) {
    if (result_ != CURLE_OK) return Status::Fail(TransferError());
    long code = 0;
    curl_easy_getinfo(easy_, CURLINFO_RESPONSE_CODE, &code);
    status_ = static_cast<int>(code);
  }
  return Status::Ok();
}

// Blocks until there are bytes, the body ends or the transfer fails. A return of 0 marks the end,
// so capacity must be above zero.
Result<std::size_t> CurlResponse::Read(std::uint8_t* buffer, std::size_t capacity) {
  while (Buffered() == 0 && !done_) {
    if (paused_) {
      // Cleared before resuming, because OnBody may run inside curl_easy_pause and set it again;
      // clearing it afterwards would lose that second pause and stall the transfer.
      paused_ = false;
      // May hand the held bytes over at once, through OnBody.
      if (curl_easy_pause(easy_, CURLPAUSE_CONT) != CURLE_OK) {
        return Result<std::size_t>::Fail("curl could not resume the transfer");
      }
      continue;
    }
    if (Status step = Pump(); !step.ok()) return Result<std::size_t>::Fail(step.error());
  }
  if (Buffered() > 0) {
    // With 50000 bytes buffered and a capacity of 16384, three calls return 16384 each and a
    // fourth the last 848, with no network step between them.
    const std::size_t n = std::min(capacity, Buffered());
    std::memcpy(buffer, buffer_.data() + offset_, n);
    offset_ += n;
    return n;
  }
  if (result_ != CURLE_OK) return Result<std::size_t>::Fail(TransferError());
  return std::size_t{0};
}

}  // namespace

CurlHttpClient::CurlHttpClient() {
  initialised_ = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
}

CurlHttpClient::~CurlHttpClient() {
  // Undoes only a successful set-up. Responses own curl handles, so they must be destroyed before
  // the client.
  if (initialised_) curl_global_cleanup();
}

// Succeeds for any HTTP status, a 404 or a redirect included; the caller must check status(). On
// failure the local response is destroyed, which releases its handles.
Result<std::unique_ptr<HttpResponse>> CurlHttpClient::Get(const HttpRequest& request) {
  using R = Result<std::unique_ptr<HttpResponse>>;
  if (!initialised_) return R::Fail("curl could not be initialised");
  auto response = std::make_unique<CurlResponse>();
  if (Status started = response->Start(request); !started.ok()) return R::Fail(started.error());
  if (Status headers = response->AwaitHeaders(); !headers.ok()) return R::Fail(headers.error());
  return std::unique_ptr<HttpResponse>(std::move(response));
}

}  // namespace zarn
