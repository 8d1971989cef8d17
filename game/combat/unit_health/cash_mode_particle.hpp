#pragma once
// CashModeParticle: the money burst shown where a unit dies in cash mode.
#include <string>

#include "engine/core/core.hpp"

class CashModeParticle : public engine::Component {
 public:
  // Template name of the burst.
  std::string moneyParticel;

  void ShowCashModeParticel();
};
