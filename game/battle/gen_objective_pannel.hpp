#pragma once
// GenObjectivePannel: builds one objective row per objective of the level when the HUD
// is created, in objective order.
#include <string>

#include "engine/core/core.hpp"

class GenObjectivePannel : public engine::Component {
 public:
  // Template name of the row; the row carries a LevelObjectiveManager.
  std::string ObjectivePrefeb;
  engine::Handle<engine::Object> parent;
  engine::Handle<engine::Object> childObj;

  void awake() override;
};
