#pragma once
// CheckInternetPing_Seawick: the scene's connectivity check before an interstitial. One ping
// at a time, timed in frames: it answers with resp true when the ping finished within
// timeOut seconds of frame time and took at most 119 ms.
#include <functional>

#include "engine/core/core.hpp"
#include "engine/core/process_resets.hpp"
#include "game/state/execution_orders.hpp"

namespace engine {
class Ping;
}

class CheckInternetPing_Seawick : public engine::Component {
 public:
  using Response = std::function<void(bool resp, const engine::Ping& p)>;

  // Awake before the placements of its scene, which ask for it when their panel is enabled.
  static constexpr int execution_order = execution_orders::kInternetPing;
  inline static engine::Handle<CheckInternetPing_Seawick> _instance;
  static constexpr int32_t kMaxPingMs = 119;

  float timeOut = 1.0f;
  float tempTime = 0.0f;
  bool busy = false;

  void awake() override;
  // A request while a ping runs is dropped: `action` is never called.
  void CheckInternetConnection(Response action);

 private:
  engine::Routine Ping(Response action);
};

inline const bool kCheckInternetPingResets = engine::register_process_reset(
    [] { CheckInternetPing_Seawick::_instance.reset(); });
