/*
 * Runs HTTP downloads on one worker thread and hands the results to routines on the main thread.
 * download() puts a shared transfer in queued_ under the mutex and wakes the worker, which gives
 * it a curl handle, drives it in the multi handle and ends it with finish(). From then on the
 * transfer's `done` flag passes the response over, with no lock: the awaiter polls answered() and
 * then moves the response out. Requests refused up front come back already finished.
 */
#include "engine/platform/web.hpp"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <mutex>
#include <thread>

#include "engine/core/routine.hpp"
#include "engine/platform/curl_library.hpp"

namespace engine {

namespace detail {

// Shared by the awaiter, the queue and the worker, so it lives until the last of them lets go.
// curl keeps raw pointers into it, so it must stay alive and in place as long as its easy handle
// exists.
struct WebTransfer {
  // Set before the transfer is queued; read by the worker.
  std::string url;
  WebLimits limits;
  // Written by the worker until `done`, then read by the main thread only.
  WebResponse response;
  bool too_large = false;
  char curl_error[CURL_ERROR_SIZE] = {};
  CURL* easy = nullptr;
  std::atomic<bool> done{false};
  // Paced transfers answer in this frame of this clock and no other.
  const Time* clock = nullptr;
  int64_t due_frame = 0;

  bool answered() const {
    if (clock) {
      // An early answer is held back until its frame and a late one is waited for, so a download
      // asked in frame 10 with 3 answer frames resumes from frame 13 whatever the network does.
      if (clock->frame_count < due_frame) return false;
      // The transfer ends within its own time-out, so this wait is bounded.
      while (!done.load(std::memory_order_acquire)) std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return done.load(std::memory_order_acquire);
  }

  // The release store has to come last: it pairs with the acquire load in answered(), so a reader
  // that sees `done` also sees the response. Nothing may write to the response after it. A failure
  // drops the partly received body.
  void finish(std::string error) {
    response.error = std::move(error);
    if (!response.ok()) response.body.clear();
    done.store(true, std::memory_order_release);
  }
};

}  // namespace detail

namespace {

using detail::WebTransfer;

void global_init() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Returning less than was offered makes curl fail with a plain write error, so too_large records
// the real reason for outcome(). A body of exactly max_bytes still passes.
size_t on_body(char* data, size_t size, size_t count, void* user) {
  auto* transfer = static_cast<WebTransfer*>(user);
  size_t n = size * count;
  if (transfer->response.body.size() + n > transfer->limits.max_bytes) {
    transfer->too_large = true;
    return 0;  // aborts the transfer
  }
  transfer->response.body.append(data, n);
  return n;
}

std::string too_large_text(const WebTransfer& t) {
  return "download larger than " + std::to_string(t.limits.max_bytes) + " bytes: " + t.url;
}

CURL* make_easy(WebTransfer& t) {
  CURL* easy = curl_easy_init();
  if (!easy) return nullptr;
  auto timeout_ms = long(t.limits.timeout_seconds * 1000.0);
  curl_easy_setopt(easy, CURLOPT_URL, t.url.c_str());
  curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 5L);
  curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, timeout_ms);
  curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, timeout_ms);
  // Keeps curl from using signals for time-outs, which do not go together with a multi-threaded
  // program.
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  // Refuses by the announced size; on_body counts what really arrives, for servers that announce
  // none.
  curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(t.limits.max_bytes));
  curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
  curl_easy_setopt(easy, CURLOPT_USERAGENT, "seawick");
  curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, on_body);
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, &t);
  curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, t.curl_error);
  curl_easy_setopt(easy, CURLOPT_PRIVATE, &t);
  return easy;
}

// The outcome of a finished transfer as our error text (empty on success).
std::string outcome(WebTransfer& t, CURLcode code) {
  curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &t.response.status);
  // Tested before the general error, since an abort from on_body would otherwise show up as a
  // write error.
  if (t.too_large || code == CURLE_FILESIZE_EXCEEDED) return too_large_text(t);
  if (code != CURLE_OK) {
    std::string detail = t.curl_error[0] ? t.curl_error : curl_easy_strerror(code);
    return detail + " (" + t.url + ")";
  }
  // curl reports a 404 as a successful transfer, so HTTP errors have to be recognised here.
  if (t.response.status >= 400) return "HTTP status " + std::to_string(t.response.status) + " (" + t.url + ")";
  return {};
}

}  // namespace

bool WebAwaiter::await_ready() const noexcept { return transfer_->answered(); }

void WebAwaiter::await_suspend(std::coroutine_handle<> handle) {
  // The predicate holds its own reference, so the transfer stays alive while the routine waits.
  auto transfer = transfer_;
  WaitUntil wait{[transfer] { return transfer->answered(); }};
  wait.await_suspend(handle);
}

// Moves the response out, so it can be taken once.
WebResponse WebAwaiter::await_resume() { return std::move(transfer_->response); }

bool Web::fetchable(std::string_view url) {
  CURLU* parsed = curl_url();
  if (!parsed) return false;
  bool ok = false;
  // Without flags curl does not guess a scheme, so "example.com/a" is refused.
  if (curl_url_set(parsed, CURLUPART_URL, std::string(url).c_str(), 0) == CURLUE_OK) {
    char* scheme = nullptr;
    char* host = nullptr;
    if (curl_url_get(parsed, CURLUPART_SCHEME, &scheme, 0) == CURLUE_OK &&
        curl_url_get(parsed, CURLUPART_HOST, &host, 0) == CURLUE_OK) {
      std::string s = scheme;
      std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
      ok = (s == "http" || s == "https") && host[0] != '\0';
    }
    curl_free(scheme);
    curl_free(host);
  }
  curl_url_cleanup(parsed);
  return ok;
}

Web::Web(const PlatformSettings& settings)
    : text_limits_{settings.download_timeout_seconds, settings.text_max_bytes},
      bytes_limits_{settings.download_timeout_seconds, settings.bytes_max_bytes},
      offline_(settings.network_offline) {}

// On the first download, so that a run that fetches nothing never opens libcurl.
void Web::start_worker() {
  global_init();
  multi_ = curl_multi_init();
  // multi_ is set before the thread starts, so the worker can read it without the lock.
  if (multi_) worker_ = std::thread([this] { run_worker(); });
}

// The order matters: the worker is told to stop, woken from its poll and joined before anything it
// uses is touched. It cancels its running transfers itself; those still queued are finished here,
// so every waiting routine gets an answer. The multi handle goes last, once no easy handle is
// attached.
Web::~Web() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  if (multi_) curl_multi_wakeup(static_cast<CURLM*>(multi_));
  if (worker_.joinable()) worker_.join();
  for (auto& transfer : queued_) transfer->finish("download cancelled: " + transfer->url);
  if (multi_) curl_multi_cleanup(static_cast<CURLM*>(multi_));
}

WebAwaiter Web::download(std::string url, WebLimits limits) {
  auto transfer = std::make_shared<WebTransfer>();
  transfer->url = std::move(url);
  transfer->limits = limits;
  if (std::string why = refusal(transfer->url); !why.empty()) {
    transfer->finish(std::move(why));
    return WebAwaiter(transfer);
  }
  if (!multi_) start_worker();
  if (!multi_) {
    transfer->finish("downloads are unavailable (curl did not start)");
    return WebAwaiter(transfer);
  }
  // Set before queueing, while no other thread can see the transfer. Downloads that failed above
  // carry no clock and so answer at once, even when paced.
  if (pace_clock_) {
    transfer->clock = pace_clock_;
    transfer->due_frame = pace_clock_->frame_count + answer_frames_;
  }
  {
    std::lock_guard lock(mutex_);
    queued_.push_back(transfer);
  }
  // Without this the worker could sleep in its poll for up to a second before it sees the new
  // transfer.
  curl_multi_wakeup(static_cast<CURLM*>(multi_));
  return WebAwaiter(transfer);
}

// Each round starts what is queued, lets curl progress, finishes what ended, then sleeps until
// there is activity or a wake-up. `running` belongs to this thread alone and needs no lock.
void Web::run_worker() {
  auto* multi = static_cast<CURLM*>(multi_);
  std::vector<std::shared_ptr<WebTransfer>> running;
  for (;;) {
    {
      std::lock_guard lock(mutex_);
      if (stopping_) break;
      for (auto& transfer : queued_) {
        transfer->easy = make_easy(*transfer);
        if (!transfer->easy || curl_multi_add_handle(multi, transfer->easy) != CURLM_OK) {
          if (transfer->easy) curl_easy_cleanup(transfer->easy);
          transfer->easy = nullptr;
          transfer->finish("download could not start: " + transfer->url);
          continue;
        }
        running.push_back(transfer);
      }
      queued_.clear();
    }
    int still_running = 0;
    curl_multi_perform(multi, &still_running);
    // Messages die with their handle: collect them all before removing any.
    std::vector<std::pair<CURL*, CURLcode>> finished;
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(multi, &left))
      if (message->msg == CURLMSG_DONE) finished.emplace_back(message->easy_handle, message->data.result);
    for (auto [easy, result] : finished) {
      auto it = std::find_if(running.begin(), running.end(), [&](const auto& t) { return t->easy == easy; });
      if (it == running.end()) continue;
      // Keeps the transfer alive past the erase, which may drop the last other reference if the
      // routine is gone.
      std::shared_ptr<WebTransfer> transfer = *it;
      running.erase(it);
      // outcome() queries the easy handle, so it runs before the cleanup; finish() comes last, as
      // the main thread may take the response right after it.
      std::string error = outcome(*transfer, result);
      curl_multi_remove_handle(multi, easy);
      curl_easy_cleanup(easy);
      transfer->easy = nullptr;
      transfer->finish(std::move(error));
    }
    // A wake-up sent before this call is not lost: it makes the poll return at once.
    curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
  }
  for (auto& transfer : running) {
    curl_multi_remove_handle(multi, transfer->easy);
    curl_easy_cleanup(transfer->easy);
    transfer->easy = nullptr;
    transfer->finish("download cancelled: " + transfer->url);
  }
}

}  // namespace engine
