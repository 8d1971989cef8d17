#include "game/combat/pickups/reach_point.hpp"

#include "game/state/global_constant.hpp"

void ReachPoint::on_trigger_enter(engine::Object& other) {
  if (object().is_destroyed() || !other.root().compare_tag(otherObjectTag)) return;
  GlobalConstant::isGameSuccess = true;
  object().destroy();
}
