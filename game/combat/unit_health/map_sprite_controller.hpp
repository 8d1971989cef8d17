#pragma once
// Map_SpriteController: gives a unit whose kind is an objective of the current level a
// large blinking marker with a target indicator, and every other unit a plain one.
#include <string>

#include "engine/core/core.hpp"

class DeadController;
class MapMarker;

class Map_SpriteController : public engine::Component {
 public:
  // Marker image names.
  std::string target;
  std::string normal;
  engine::Handle<MapMarker> mapMarker;
  engine::Handle<DeadController> deadController;

  void on_enable() override;
};
