/*
 * Serves canned replies to a test from background threads. The constructor binds a free port and
 * returns once the server runs; afterwards the test changes replies and reads counters on its own
 * thread while the library's threads call serve for GET requests. One mutex guards both maps, and
 * an atomic flag lets the destructor cut delays short.
 */
#pragma once
// A small HTTP server on 127.0.0.1 for tests: replies set per path (status, body, delay,
// redirect, chunked body without a length), counts the requests each path received.
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <map>
#include <mutex>
#include <string>
#include <thread>

class TestHttpServer {
 public:
  // Designated initializers must name the fields in this order; those left out keep their
  // defaults.
  struct Reply {
    int status = 200;
    std::string body = "";
    std::string content_type = "application/octet-stream";
    int delay_ms = 0;
    std::string location = "";  // sent as Location (with a 3xx status)
    bool chunked = false;       // no Content-Length
  };

  TestHttpServer() {
    server_.Get(R"(.*)",
                [this](const httplib::Request& request, httplib::Response& response) { serve(request, response); });
    // Binding happens before the thread starts, so port_ is fixed by then and url() can read it
    // without the lock.
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ~TestHttpServer() {
    // Set before stop() so that a delayed reply ends its wait within about 10 ms; otherwise join()
    // could last the whole delay.
    stopping_ = true;
    server_.stop();
    thread_.join();
  }
  TestHttpServer(const TestHttpServer&) = delete;
  TestHttpServer& operator=(const TestHttpServer&) = delete;

  void set(const std::string& path, Reply reply) {
    std::lock_guard lock(mutex_);
    replies_[path] = std::move(reply);
  }
  void set(const std::string& path, std::string body, std::string content_type = "application/json") {
    set(path, Reply{.body = std::move(body), .content_type = std::move(content_type)});
  }
  void remove(const std::string& path) {
    std::lock_guard lock(mutex_);
    replies_.erase(path);
  }
  int hits(const std::string& path) const {
    std::lock_guard lock(mutex_);
    auto it = hits_.find(path);
    return it == hits_.end() ? 0 : it->second;
  }
  int total_hits() const {
    std::lock_guard lock(mutex_);
    int total = 0;
    for (auto& [path, count] : hits_) total += count;
    return total;
  }
  std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

 private:
  void serve(const httplib::Request& request, httplib::Response& response) {
    Reply reply;
    bool found;
    {
      std::lock_guard lock(mutex_);
      // Counted on arrival, so hits() includes unknown paths and replies still being delayed.
      ++hits_[request.path];
      auto it = replies_.find(request.path);
      found = it != replies_.end();
      // Copied so that the lock is released before the delay, and set() or hits() need not wait
      // for it.
      if (found) reply = it->second;
    }
    if (!found) {
      response.status = 404;
      return;
    }
    for (int waited = 0; waited < reply.delay_ms && !stopping_; waited += 10)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    response.status = reply.status;
    if (!reply.location.empty()) response.set_header("Location", reply.location);
    if (reply.chunked) {
      // The library calls the provider after serve has returned, so the lambda shares ownership of
      // the body. A body of 50000 bytes goes out as twelve pieces of 4096 and one of 848, then
      // done().
      auto body = std::make_shared<std::string>(reply.body);
      response.set_chunked_content_provider(reply.content_type, [body](size_t offset, httplib::DataSink& sink) {
        if (offset < body->size()) {
          size_t n = std::min<size_t>(4096, body->size() - offset);
          sink.write(body->data() + offset, n);
        } else {
          sink.done();
        }
        return true;
      });
    } else {
      response.set_content(reply.body, reply.content_type.c_str());
    }
  }

  httplib::Server server_;
  int port_ = 0;
  std::thread thread_;
  std::atomic<bool> stopping_{false};
  mutable std::mutex mutex_;
  std::map<std::string, Reply> replies_;
  std::map<std::string, int> hits_;
};
