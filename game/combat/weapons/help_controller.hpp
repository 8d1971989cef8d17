#pragma once
// HelpController: the air strike. "HelpCraft" sends one aircraft from every point of
// CraftGenPoints, paid with one air-support unit, at most once every `rate` seconds.
#include <string>
#include <vector>

#include "engine/core/core.hpp"

class HelpController : public engine::Component {
 public:
  std::vector<engine::Handle<engine::Object>> CraftGenPoints;
  // Template name of the aircraft.
  std::string Craft;
  double waitToNext = 0.0;
  float rate = 2.0f;
  engine::Handle<engine::Object> temp;

  void update() override;
  void GenAirCraft();
};
