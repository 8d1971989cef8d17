#pragma once
// What the game may ask of the network before it shows adverts: whether any network is
// reachable, and the values of the remote settings (the last fetched, or the defaults).
#include <cstdint>
#include <string_view>

namespace engine {

struct Reachability {
  virtual ~Reachability() = default;
  virtual bool reachable() const = 0;
};

struct RemoteSettings {
  virtual ~RemoteSettings() = default;
  // The fetched value under `key`, or `fallback` when nothing was fetched or cached, or the
  // value has another type.
  virtual int32_t get_int(std::string_view key, int32_t fallback) const = 0;
  virtual bool get_bool(std::string_view key, bool fallback) const = 0;
};

}  // namespace engine
