#pragma once
// The player's health bar as the HUD shows it: the bar's colour by how much is left (green,
// amber under 60 %, red under 30 %) and the hit points as a number on it. It reads the
// battle's state and changes nothing of it.
#include "engine/core/core.hpp"
#include "engine/ui/ui.hpp"

class PlayerHealthReadout : public engine::Component {
 public:
  engine::Handle<engine::ui::Image> bar;
  engine::Handle<engine::ui::Text> text;

  void late_update() override;
};
