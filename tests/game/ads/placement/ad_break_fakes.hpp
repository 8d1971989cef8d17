#pragma once
// Fakes for the interstitial placements: advert networks that record what was asked of
// them, a switchable network, and pings whose time (or time-out) a test chooses.
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/core.hpp"
#include "engine/platform/network_status.hpp"
#include "engine/platform/ping.hpp"
#include "game/ads/placement/ad_breaks.hpp"

// Calls in order: "admob?" / "video?" (is it ready), "admob!" / "video!" (shown).
struct FakeAdBreaks : AdBreaks {
  bool interstitialReady = false;
  bool videoReady = false;
  bool videoThrows = false;
  std::vector<std::string> calls;

  bool IsInterstitialReady() override {
    calls.push_back("admob?");
    return interstitialReady;
  }
  void ShowInterstitial() override { calls.push_back("admob!"); }
  bool IsVideoInterstitialReady() override {
    calls.push_back("video?");
    if (videoThrows) throw std::runtime_error("video network crashed");
    return videoReady;
  }
  void ShowVideoInterstitial() override { calls.push_back("video!"); }
  int shown() const {
    int n = 0;
    for (const auto& call : calls) n += call.back() == '!';
    return n;
  }
};

struct FakeReachability : engine::Reachability {
  bool on = true;
  bool reachable() const override { return on; }
};

// Each ping is done at once with `time` (-1: failed), or never when `finishes` is false.
struct FakePings : engine::PingService {
  struct FakePing : engine::Ping {
    bool done;
    int32_t ms;
    bool is_done() const override { return done; }
    int32_t time() const override { return done ? ms : -1; }
  };
  int32_t time = 20;
  bool finishes = true;
  int made = 0;
  std::unique_ptr<engine::Ping> ping() override {
    ++made;
    auto p = std::make_unique<FakePing>();
    p->done = finishes;
    p->ms = time;
    return p;
  }
};

struct AdBreakFakes {
  FakeAdBreaks& breaks;
  FakeReachability& network;
  FakePings& pings;
};

template <class Interface, class Fake>
Fake& InstallFake(engine::World& world) {
  return static_cast<Fake&>(world.set_service<Interface>(std::make_unique<Fake>()));
}

inline AdBreakFakes InstallAdBreakFakes(engine::World& world) {
  return {InstallFake<AdBreaks, FakeAdBreaks>(world), InstallFake<engine::Reachability, FakeReachability>(world),
          InstallFake<engine::PingService, FakePings>(world)};
}
