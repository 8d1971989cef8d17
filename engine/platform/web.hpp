#pragma once
// Web downloads of text and bytes over libcurl, awaited by routines:
//
//   engine::WebResponse r = co_await web.download_text(url);
//   if (!r.ok()) log_error("download failed: " + r.error);
//
// Implemented: http and https only (also after redirects), a timeout, a size cap on the
// received body, HTTP error statuses as failures. Transfers run on one worker thread; a
// routine resumes on the main thread, in the frame after its transfer ended, so several
// frames pass while a download runs; paced by frames (headless runs), a download instead
// answers exactly that many frames after it was asked (network_pacing.hpp). In offline play
// (the platform setting) every download fails at once, in the frame it was asked for. Not
// implemented: uploads, caching, cookies.
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <span>
#include <string>
#include <thread>
#include <vector>
#include "engine/core/coroutine.hpp"

#include "engine/core/time.hpp"
#include "engine/platform/platform_settings.hpp"

namespace engine {

struct WebResponse {
  std::string error;  // empty on success
  std::string body;   // the received bytes, unchanged
  long status = 0;    // HTTP status, 0 when none arrived
  bool ok() const { return error.empty(); }
  std::span<const uint8_t> bytes() const { return {reinterpret_cast<const uint8_t*>(body.data()), body.size()}; }
};

struct WebLimits {
  double timeout_seconds = 10.0;
  size_t max_bytes = size_t(1) << 20;
};

namespace detail {
struct WebTransfer;
}

// What a routine awaits; resumes with the finished response.
class WebAwaiter {
 public:
  explicit WebAwaiter(std::shared_ptr<detail::WebTransfer> transfer) : transfer_(std::move(transfer)) {}
  bool await_ready() const noexcept;
  void await_suspend(std::coroutine_handle<> handle);
  WebResponse await_resume();

 private:
  std::shared_ptr<detail::WebTransfer> transfer_;
};

class Web {
 public:
  // Text downloads take the text cap, byte downloads the bytes cap of the settings.
  explicit Web(const PlatformSettings& settings = {});
  // Cancels the transfers still running and joins the worker.
  ~Web();
  Web(const Web&) = delete;
  Web& operator=(const Web&) = delete;

  WebAwaiter download_text(std::string url);
  WebAwaiter download_bytes(std::string url);
  WebAwaiter download(std::string url, WebLimits limits);

  // From now on every download answers `answer_frames` frames of this clock after it was
  // asked, whatever the network's timing: the frame waits for a late answer.
  void pace_by_frames(const Time& time, int answer_frames) {
    pace_clock_ = &time;
    answer_frames_ = answer_frames;
  }

  // Whether an address may be fetched at all (http or https with a host).
  static bool fetchable(std::string_view url);

 private:
  // Why a download may not start at all (not http or https, offline play); empty when it may.
  std::string refusal(const std::string& url) const;
  void start_worker();
  void run_worker();

  WebLimits text_limits_, bytes_limits_;
  bool offline_;  // offline play: every download fails at once, and no worker runs
  const Time* pace_clock_ = nullptr;
  int answer_frames_ = 0;
  std::mutex mutex_;
  std::vector<std::shared_ptr<detail::WebTransfer>> queued_;
  bool stopping_ = false;
  void* multi_ = nullptr;  // CURLM*, used by the worker (and curl_multi_wakeup)
  std::thread worker_;
};

}  // namespace engine
