#pragma once
// CannonRadar_Pos: follows the position of mainPos (the boat) but not its rotation; it
// leaves its parent when it starts so the boat's turning does not carry it round.
#include "engine/core/core.hpp"

class CannonRadar_Pos : public engine::Component {
 public:
  engine::Handle<engine::Object> mainPos;

  void start() override;
  void update() override;
};
