// The browser's connectivity ping: no raw sockets here, so the round trip is that of a small
// timed HTTP request (HEAD) to the configured host and port, the game's own server, over
// https when the page is (a secure page may not ask plain http of another host). The page
// may name another server (index.html's ?ping=HOST:PORT). The request crosses origins: the
// server must answer it with Access-Control-Allow-Origin, or the browser hides the answer
// and the ping fails. Any HTTP answer counts as a round trip; a time-out or a failed
// request as none.
#include <emscripten/emscripten.h>
#include <emscripten/fetch.h>

#include <cmath>
#include <cstring>

#include "engine/platform/ping.hpp"
#include "engine/platform/platform_settings.hpp"

namespace engine {
namespace {

// JavaScript, kept as written: the formatter would split its === and !==.
// clang-format off
EM_JS(void, abort_ping_request, (unsigned id), {
  var xhr = Fetch.xhrs[id - 1];
  if (xhr) xhr.abort();
});
// clang-format on

// JavaScript, kept as written: the formatter would split its === and !==.
// clang-format off
EM_JS(int, ping_requests_possible, (), { return typeof XMLHttpRequest !== 'undefined' ? 1 : 0; });
// clang-format on

// JavaScript, kept as written: the formatter would split its === and !==.
// clang-format off
EM_JS(int, page_is_secure, (), { return typeof location !== 'undefined' && location.protocol === 'https:' ? 1 : 0; });
// clang-format on

// The server the page names, as Module.pingServer = {host, port}: the host into `host`, the
// port returned; 0 when the page names none.
// JavaScript, kept as written: the formatter would split its === and !==.
// clang-format off
EM_JS(int, page_ping_server, (char* host, int size), {
  var server = typeof Module !== 'undefined' && Module.pingServer;
  if (!server || !server.host || !(server.port > 0 && server.port < 65536)) return 0;
  stringToUTF8(server.host, host, size);
  return server.port | 0;
});
// clang-format on

class FetchPing final : public Ping {
 public:
  FetchPing(const std::string& host, int port, double timeout_seconds) : start_ms_(emscripten_get_now()) {
    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    std::strcpy(attr.requestMethod, "HEAD");
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
    attr.timeoutMSecs = unsigned(std::max(1.0, timeout_seconds * 1000.0));
    attr.onsuccess = on_finished;
    attr.onerror = on_finished;
    attr.userData = this;
    const bool v6 = host.find(':') != std::string::npos;
    const std::string scheme = page_is_secure() ? "https://" : "http://";
    const std::string url = scheme + (v6 ? "[" + host + "]" : host) + ":" + std::to_string(port) + "/";
    if (ping_requests_possible()) fetch_ = emscripten_fetch(&attr, url.c_str());
    if (!fetch_) done_ = true;
  }
  // A ping dropped while it runs stops its request.
  ~FetchPing() override {
    if (!fetch_) return;
    fetch_->userData = nullptr;
    if (fetch_->readyState != 4) abort_ping_request(fetch_->id);
    emscripten_fetch_close(fetch_);
  }
  FetchPing(const FetchPing&) = delete;
  FetchPing& operator=(const FetchPing&) = delete;

  bool is_done() const override { return done_; }
  int32_t time() const override { return done_ ? time_ms_ : -1; }

 private:
  static void on_finished(emscripten_fetch_t* fetch) {
    auto* ping = static_cast<FetchPing*>(fetch->userData);
    if (!ping) return;
    if (fetch->status >= 100) ping->time_ms_ = int32_t(std::lround(emscripten_get_now() - ping->start_ms_));
    ping->done_ = true;
    ping->fetch_ = nullptr;
    fetch->userData = nullptr;
    emscripten_fetch_close(fetch);
  }

  double start_ms_;
  emscripten_fetch_t* fetch_ = nullptr;
  bool done_ = false;
  int32_t time_ms_ = -1;
};

}  // namespace

TcpPingService::TcpPingService(const PlatformSettings& settings)
    : host_(settings.ping_host), port_(settings.ping_port), timeout_seconds_(settings.ping_timeout_seconds) {
  char host[64] = {};
  if (const int port = page_ping_server(host, int(sizeof host))) {
    host_ = host;
    port_ = port;
  }
}

std::unique_ptr<Ping> TcpPingService::ping() { return std::make_unique<FetchPing>(host_, port_, timeout_seconds_); }

}  // namespace engine
