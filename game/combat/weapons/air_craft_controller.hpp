#pragma once
// AirCraftController: an aircraft of an air strike flies straight along its forward axis and
// is removed after attackTime seconds. Its attack comes from the weapons on its template.
#include "engine/core/core.hpp"

class AirCraftController : public engine::Component {
 public:
  float speed = 10.0f;
  float attackTime = 10.0f;

  void start() override;

 private:
  engine::Routine Flight();
};
