// The browser's downloads: emscripten_fetch (an XMLHttpRequest) in place of libcurl. The
// page's event loop runs the transfers between frames; a routine resumes in the frame after
// its transfer ended. The size cap is checked as bytes arrive and stops the request at once.
// The browser follows redirects itself and allows only what its CORS rules allow.
#include <emscripten/emscripten.h>
#include <emscripten/fetch.h>

#include <algorithm>
#include <cctype>
#include <cstring>

#include "engine/core/routine.hpp"
#include "engine/platform/web.hpp"

namespace engine {

namespace detail {

struct WebTransfer {
  std::string url;
  WebLimits limits;
  WebResponse response;
  emscripten_fetch_t* fetch = nullptr;  // while the request runs
  std::atomic<bool> done{false};
  // Paced transfers answer no earlier than this frame of this clock. The page cannot wait
  // for a late answer within a frame: that one answers in the frame after it arrived.
  const Time* clock = nullptr;
  int64_t due_frame = 0;

  bool answered() const {
    if (clock && clock->frame_count < due_frame) return false;
    return done.load(std::memory_order_acquire);
  }

  void finish(std::string error) {
    if (done.load(std::memory_order_relaxed)) return;
    response.error = std::move(error);
    if (!response.ok()) response.body.clear();
    done.store(true, std::memory_order_release);
  }
};

}  // namespace detail

namespace {

using detail::WebTransfer;

// Stops the request's XMLHttpRequest: closing a fetch alone frees it but lets the request run on.
// JavaScript, kept as written: the formatter would split its === and !==.
// clang-format off
EM_JS(void, abort_request, (unsigned id), {
  var xhr = Fetch.xhrs[id - 1];
  if (xhr) xhr.abort();
});
// clang-format on

// Node has no XMLHttpRequest: downloads fail there as if offline.
// JavaScript, kept as written: the formatter would split its === and !==.
// clang-format off
EM_JS(int, requests_possible, (), { return typeof XMLHttpRequest !== 'undefined' ? 1 : 0; });
// clang-format on

std::string too_large_text(const WebTransfer& t) {
  return "download larger than " + std::to_string(t.limits.max_bytes) + " bytes: " + t.url;
}

// Ends the request (if it still runs) and frees it; the transfer keeps its outcome.
void release(WebTransfer& t) {
  emscripten_fetch_t* fetch = t.fetch;
  if (!fetch) return;
  t.fetch = nullptr;
  fetch->userData = nullptr;
  if (fetch->readyState != 4) abort_request(fetch->id);
  emscripten_fetch_close(fetch);
}

WebTransfer* transfer_of(emscripten_fetch_t* fetch) { return static_cast<WebTransfer*>(fetch->userData); }

void on_success(emscripten_fetch_t* fetch) {
  WebTransfer* t = transfer_of(fetch);
  if (!t) return;
  t->response.status = fetch->status;
  if (fetch->numBytes > t->limits.max_bytes) {
    t->finish(too_large_text(*t));
  } else {
    t->response.body.assign(fetch->data, size_t(fetch->numBytes));
    t->finish({});
  }
  release(*t);
}

void on_error(emscripten_fetch_t* fetch) {
  WebTransfer* t = transfer_of(fetch);
  if (!t) return;
  t->response.status = fetch->status;
  if (fetch->status >= 400)
    t->finish("HTTP status " + std::to_string(fetch->status) + " (" + t->url + ")");
  else
    t->finish(std::string(fetch->statusText[0] ? fetch->statusText : "the request failed or timed out") + " (" +
              t->url + ")");
  release(*t);
}

void on_progress(emscripten_fetch_t* fetch) {
  WebTransfer* t = transfer_of(fetch);
  if (!t) return;
  const uint64_t announced = fetch->totalBytes, received = fetch->dataOffset + fetch->numBytes;
  if (std::max(announced, received) <= t->limits.max_bytes) return;
  t->response.status = fetch->status;
  t->finish(too_large_text(*t));
  release(*t);
}

}  // namespace

bool WebAwaiter::await_ready() const noexcept { return transfer_->answered(); }

void WebAwaiter::await_suspend(std::coroutine_handle<> handle) {
  auto transfer = transfer_;
  WaitUntil wait{[transfer] { return transfer->answered(); }};
  wait.await_suspend(handle);
}

WebResponse WebAwaiter::await_resume() { return std::move(transfer_->response); }

bool Web::fetchable(std::string_view url) {
  const size_t colon = url.find("://");
  if (colon == std::string_view::npos) return false;
  std::string scheme(url.substr(0, colon));
  std::transform(scheme.begin(), scheme.end(), scheme.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  const std::string_view rest = url.substr(colon + 3);
  const std::string_view host = rest.substr(0, rest.find_first_of("/?#"));
  const std::string_view name = host.substr(host.rfind('@') == std::string_view::npos ? 0 : host.rfind('@') + 1);
  return (scheme == "http" || scheme == "https") && !name.empty() && name.front() != ':' &&
         name.find_first_of(" \t\r\n") == std::string_view::npos;
}

Web::Web(const PlatformSettings& settings)
    : text_limits_{settings.download_timeout_seconds, settings.text_max_bytes},
      bytes_limits_{settings.download_timeout_seconds, settings.bytes_max_bytes},
      offline_(settings.network_offline) {}

Web::~Web() {
  for (auto& transfer : queued_) {
    release(*transfer);
    transfer->finish("download cancelled: " + transfer->url);
  }
}

WebAwaiter Web::download(std::string url, WebLimits limits) {
  auto transfer = std::make_shared<WebTransfer>();
  transfer->url = std::move(url);
  transfer->limits = limits;
  if (std::string why = refusal(transfer->url); !why.empty()) {
    transfer->finish(std::move(why));
    return WebAwaiter(transfer);
  }
  if (pace_clock_) {
    transfer->clock = pace_clock_;
    transfer->due_frame = pace_clock_->frame_count + answer_frames_;
  }
  if (!requests_possible()) {
    transfer->finish("downloads are unavailable here (no XMLHttpRequest): " + transfer->url);
    return WebAwaiter(transfer);
  }
  // Finished transfers leave the list; the running ones stay for the destructor to cancel.
  std::erase_if(queued_, [](const auto& t) { return t->done.load(std::memory_order_acquire); });
  emscripten_fetch_attr_t attr;
  emscripten_fetch_attr_init(&attr);
  std::strcpy(attr.requestMethod, "GET");
  attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
  attr.timeoutMSecs = unsigned(std::max(1.0, limits.timeout_seconds * 1000.0));
  attr.onsuccess = on_success;
  attr.onerror = on_error;
  attr.onprogress = on_progress;
  attr.userData = transfer.get();
  transfer->fetch = emscripten_fetch(&attr, transfer->url.c_str());
  if (!transfer->fetch) {
    transfer->finish("download could not start: " + transfer->url);
    return WebAwaiter(transfer);
  }
  queued_.push_back(transfer);
  return WebAwaiter(transfer);
}

}  // namespace engine
