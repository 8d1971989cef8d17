#pragma once
// SceneSwitch_Seawick: the start scene's only job, loading "Menu" through the loading
// screen after `time` seconds.
#include <cstdint>

#include "engine/core/core.hpp"

class SceneSwitch_Seawick : public engine::Component {
 public:
  int32_t time = 0;  // whole seconds to wait

  void start() override;
  void Switch();
};
