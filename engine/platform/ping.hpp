#pragma once
// The connectivity ping: the round trip of a TCP connect to a fixed address and port, in
// whole milliseconds. It runs on its own thread from the moment it is made; the main thread
// polls is_done() each frame. Implemented: numeric IPv4 and IPv6 addresses, a time-out,
// refusal and unreachable networks as failures. Not implemented: ICMP, names to resolve.
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>

namespace engine {

struct PlatformSettings;

class Ping {
 public:
  virtual ~Ping() = default;
  virtual bool is_done() const = 0;
  // The round trip in whole milliseconds once done; -1 while running or when the ping
  // failed (refused, unreachable, timed out).
  virtual int32_t time() const = 0;
};

// Makes pings to the configured address; the world holds one.
class PingService {
 public:
  virtual ~PingService() = default;
  virtual std::unique_ptr<Ping> ping() = 0;
};

class TcpPing final : public Ping {
 public:
  TcpPing(std::string host, int port, double timeout_seconds);
  // A ping dropped while it runs is cancelled; its thread ends within a few milliseconds.
  ~TcpPing() override;
  TcpPing(const TcpPing&) = delete;
  TcpPing& operator=(const TcpPing&) = delete;

  bool is_done() const override { return done_.load(std::memory_order_acquire); }
  int32_t time() const override { return is_done() ? time_ms_ : -1; }

 private:
  void run(const std::string& host, int port, double timeout_seconds);

  std::atomic<bool> done_{false};
  std::atomic<bool> cancelled_{false};
  int32_t time_ms_ = -1;  // written by the ping's thread before done_
  std::thread thread_;
};

class TcpPingService final : public PingService {
 public:
  explicit TcpPingService(const PlatformSettings& settings);
  std::unique_ptr<Ping> ping() override;

 private:
  std::string host_;
  int port_;
  double timeout_seconds_;
};

}  // namespace engine
