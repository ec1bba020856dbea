#include "update_library/update_curl.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace zarn {
namespace {

// A one-connection-at-a-time HTTP server on loopback: reads each request's
// head, records its first line, and lets the test's handler answer on the
// raw socket.
class LoopbackServer {
 public:
  using Handler = std::function<void(int fd, const std::string& request_line)>;

  explicit LoopbackServer(Handler handler) : handler_(std::move(handler)) {
    listen_fd_ = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(listen_fd_, reinterpret_cast<sockaddr*>(&address), sizeof address);
    listen(listen_fd_, 8);
    socklen_t length = sizeof address;
    getsockname(listen_fd_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
    thread_ = std::thread([this] { Serve(); });
  }
  ~LoopbackServer() {
    stop_ = true;
    thread_.join();
    close(listen_fd_);
  }
  LoopbackServer(const LoopbackServer&) = delete;
  LoopbackServer& operator=(const LoopbackServer&) = delete;

  std::string Url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(port_) + path;
  }
  std::vector<std::string> requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
  }

  static void Send(int fd, const std::string& data) {
    std::size_t sent = 0;
    while (sent < data.size()) {
      const ssize_t n = send(fd, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
      if (n <= 0) return;
      sent += static_cast<std::size_t>(n);
    }
  }

 private:
  void Serve() {
    while (!stop_) {
      pollfd watch{.fd = listen_fd_, .events = POLLIN, .revents = 0};
      if (poll(&watch, 1, 20) <= 0) continue;
      const int fd = accept4(listen_fd_, nullptr, nullptr, SOCK_CLOEXEC);
      if (fd < 0) continue;
      std::string head;
      char c = 0;
      while (head.find("\r\n\r\n") == std::string::npos && recv(fd, &c, 1, 0) == 1) head += c;
      const std::string line = head.substr(0, head.find("\r\n"));
      {
        std::lock_guard lock(mutex_);
        requests_.push_back(line);
      }
      handler_(fd, line);
      close(fd);
    }
  }

  Handler handler_;
  int listen_fd_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  std::thread thread_;
  mutable std::mutex mutex_;
  std::vector<std::string> requests_;
};

std::string Response(int status, const std::string& body, const std::string& extra = "") {
  return "HTTP/1.1 " + std::to_string(status) +
         " X\r\nContent-Length: " + std::to_string(body.size()) + "\r\nConnection: close\r\n" +
         extra + "\r\n" + body;
}

HttpRequest Request(const std::string& url, bool allow_http = true,
                    std::chrono::milliseconds limit = std::chrono::milliseconds(5000)) {
  return HttpRequest{
      .url = url, .time_limit = limit, .allow_http = allow_http, .cancelled = nullptr};
}

// Reads the whole body in the updater's 64 KiB steps.
Result<std::string> ReadAll(HttpResponse& response) {
  std::string body;
  std::vector<std::uint8_t> buffer(65536);
  for (;;) {
    Result<std::size_t> n = response.Read(buffer.data(), buffer.size());
    if (!n.ok()) return Result<std::string>::Fail(n.error());
    if (*n == 0) return body;
    EXPECT_LE(*n, buffer.size());
    body.append(reinterpret_cast<const char*>(buffer.data()), *n);
  }
}

TEST(CurlHttpClientTest, DeliversALargeBodyExactlyInTheCallersSteps) {
  std::string body(1'000'003, '\0');
  for (std::size_t i = 0; i < body.size(); ++i) body[i] = static_cast<char>(i * 7 % 256);
  LoopbackServer server(
      [&body](int fd, const std::string&) { LoopbackServer::Send(fd, Response(200, body)); });
  CurlHttpClient client;
  Result<std::unique_ptr<HttpResponse>> response = client.Get(Request(server.Url("/big")));
  ASSERT_TRUE(response.ok()) << response.error();
  EXPECT_EQ((*response)->status(), 200);
  Result<std::string> received = ReadAll(**response);
  ASSERT_TRUE(received.ok()) << received.error();
  EXPECT_TRUE(*received == body);
  EXPECT_EQ(server.requests(), std::vector<std::string>{"GET /big HTTP/1.1"});
}

TEST(CurlHttpClientTest, ReportsARedirectWithoutFollowingIt) {
  LoopbackServer server([](int fd, const std::string&) {
    LoopbackServer::Send(fd, Response(302, "", "Location: http://127.0.0.2:1/elsewhere\r\n"));
  });
  CurlHttpClient client;
  Result<std::unique_ptr<HttpResponse>> response = client.Get(Request(server.Url("/m")));
  ASSERT_TRUE(response.ok()) << response.error();
  EXPECT_EQ((*response)->status(), 302);
  EXPECT_EQ(server.requests().size(), 1u);
}

TEST(CurlHttpClientTest, RefusesPlainHttpUnlessAllowed) {
  LoopbackServer server(
      [](int fd, const std::string&) { LoopbackServer::Send(fd, Response(200, "x")); });
  CurlHttpClient client;
  EXPECT_FALSE(client.Get(Request(server.Url("/m"), /*allow_http=*/false)).ok());
  EXPECT_TRUE(server.requests().empty());
}

TEST(CurlHttpClientTest, AConnectionThatClosesEarlyIsAReadError) {
  LoopbackServer server([](int fd, const std::string&) {
    LoopbackServer::Send(fd,
                         "HTTP/1.1 200 OK\r\nContent-Length: 1000\r\n\r\n" + std::string(400, 'a'));
  });
  CurlHttpClient client;
  Result<std::unique_ptr<HttpResponse>> response = client.Get(Request(server.Url("/i")));
  ASSERT_TRUE(response.ok()) << response.error();
  EXPECT_FALSE(ReadAll(**response).ok());
}

TEST(CurlHttpClientTest, EndsARequestAtItsTimeLimit) {
  std::atomic<bool> release{false};
  LoopbackServer server([&release](int, const std::string&) {
    while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  });
  CurlHttpClient client;
  Result<std::unique_ptr<HttpResponse>> response =
      client.Get(Request(server.Url("/slow"), true, std::chrono::milliseconds(300)));
  release = true;
  EXPECT_FALSE(response.ok());
}

TEST(CurlHttpClientTest, ACancelledRequestEnds) {
  std::atomic<bool> release{false};
  LoopbackServer server([&release](int, const std::string&) {
    while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  });
  CurlHttpClient client;
  std::atomic<bool> cancelled{true};
  HttpRequest request = Request(server.Url("/slow"), true, std::chrono::milliseconds(60000));
  request.cancelled = &cancelled;
  EXPECT_FALSE(client.Get(request).ok());
  release = true;
}

}  // namespace
}  // namespace zarn
