/*
 * Turns the objectives that LevelHandler::on_enable copied into targetKillData into HUD rows, so
 * the handler has to be set up first; without an Instance no row is built. Each row's
 * LevelObjectiveManager receives its texts, icon, kind and target here and keeps itself up to date
 * afterwards.
 */
#include "game/battle/gen_objective_pannel.hpp"

#include "game/battle/level_handler.hpp"
#include "game/battle/level_objective_manager.hpp"
#include "game/content/objective_icons.hpp"

namespace {
constexpr float kRowScale = 0.8f;
}

void GenObjectivePannel::awake() {
  if (!LevelHandler::Instance) return;
  for (const auto& objective : LevelHandler::Instance->targetKillData) {
    engine::Object* row = world().spawn(ObjectivePrefeb, engine::Vec3{0.0f}, engine::kIdentityRotation, parent.get());
    // A failed spawn ends the loop, so the objectives after it get no row either.
    if (!row) return;
    childObj = row;
    if (auto* manager = row->get_component<LevelObjectiveManager>()) {
      if (manager->_targetKill) manager->_targetKill->text = std::to_string(objective.targetKill);
      manager->killObjectType = objective.targetType;
      if (manager->objective_Text) manager->objective_Text->text = objective.objective;
      // The target is kept as a number beside its label because refresh compares it with the
      // running count.
      manager->_targetKillCheck = objective.targetKill;
      if (manager->sliderBar) {
        // Maximum and value are equal, so the bar begins full.
        manager->sliderBar->max_value = objective.health_Optional;
        manager->sliderBar->set_value(objective.health_Optional);
      }
      manager->targetImageName = objective.targetImage;
      if (manager->targetImage) manager->targetImage->sprite = LoadObjectiveIcon(world(), objective.targetImage);
    }
    row->set_local_scale(engine::Vec3{kRowScale});
  }
}
