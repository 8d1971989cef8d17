#pragma once
// DeadController: turns a dead enemy into a wreck (markers off, fire on, guns off, hull
// black) and reports the kill once to the kill accounting.
#include <vector>

#include "engine/core/core.hpp"
#include "engine/render/render.hpp"
#include "game/content/level_types.hpp"

class AfterDeadEffect;
class MapMarker;

class DeadController : public engine::Component {
 public:
  // The unit's gun turrets, switched off at death.
  std::vector<engine::Handle<engine::Component>> guns;
  LevelHandlerTypes::KillObjectType objectType = LevelHandlerTypes::KillObjectType::CostalGun;
  engine::Handle<MapMarker> mapMarker;
  engine::Handle<AfterDeadEffect> afterDeadEffect;
  // The hull's renderers, turned black at death.
  std::vector<engine::Handle<engine::render::MeshRenderer>> meshRenderers;

  void on_enable() override;
  void DeadEffect();
};
