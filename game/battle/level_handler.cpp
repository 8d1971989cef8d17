/*
 * Prepares a battle in two steps. on_enable settles which level record is played, copies its
 * objectives and allotments to where other components read them, and spawns the escorted ship and
 * the player's boat. BattleBigen later stamps the start time, places the traffic spawner and the
 * fixed enemies, and activates the level's own scene node. Both steps find their record through
 * GlobalConstant::selectedLevel, so that index must not change between them.
 */
#include "game/battle/level_handler.hpp"

#include <algorithm>
#include <string>

#include "game/battle/battle_analytics.hpp"
#include "game/battle/traffic_spawner.hpp"
#include "game/state/global_constant.hpp"
#include "game/state/modes.hpp"

namespace {
const engine::Vec3 kTrafficOffset{0.0f, 0.0f, 150.0f};
}  // namespace

// Throws std::out_of_range for an index outside levels, unlike Current, which returns nullptr.
const LevelData& LevelHandler::CurrentLevel() const { return levels.at(size_t(GlobalConstant::selectedLevel)); }

BattleLevel* BattleLevel::Current() { return LevelHandler::Instance.get(); }

const LevelData* LevelHandler::Current() {
  if (!Instance) return nullptr;
  // A negative index wraps to a huge size_t, so the single upper-bound test rejects it too.
  const size_t index = size_t(GlobalConstant::selectedLevel);
  return index < Instance->levels.size() ? &Instance->levels[index] : nullptr;
}

void LevelHandler::on_enable() {
  // A level is built once per scene load, even if the handler is re-enabled.
  if (set_up_) return;
  set_up_ = true;

  const Mode* mode = CurrentMode(world());
  const bool open_arena = mode && !mode->has_levels;
  // A mode without levels plays record 0 and starts its cash count from zero, whatever an earlier
  // battle left behind.
  if (open_arena) {
    GlobalConstant::selectedLevel = 0;
    GlobalConstant::cashModeCash = 0;
  }
  if (!Instance) Instance = this;

  // A stored level this scene does not author (saved by a longer level list, or a damaged
  // store) plays the nearest authored one rather than ending the game.
  const int32_t last = int32_t(levels.size()) - 1;
  // With ten levels last is 9, so a stored 12 plays level 9 and a stored -3 plays level 0. An
  // empty list gives -1 and skips the block, since std::clamp needs its low bound not above its
  // high one.
  if (last >= 0 && (GlobalConstant::selectedLevel < 0 || GlobalConstant::selectedLevel > last)) {
    const int32_t nearest = std::clamp(GlobalConstant::selectedLevel, 0, last);
    engine::log_error("LevelHandler: level " + std::to_string(GlobalConstant::selectedLevel) +
                      " is not authored in this scene (levels 0 to " + std::to_string(last) + "); playing level " +
                      std::to_string(nearest));
    GlobalConstant::selectedLevel = nearest;
  }

  // Must follow the correction above, because CurrentLevel reads selectedLevel again.
  const LevelData& level = CurrentLevel();
  targetKillData = level.targetKillData;
  protectionLevel = level.isProtectedLevel;

  if (level.isProtectedLevel) {
    const Transformation_Level& detail = level.Protected_LevelDetail;
    ship_Target = detail.ship_Target;
    ship_Protected = world().spawn(detail.Ship, detail.shipPosition.position, detail.shipPosition.rotation);
  }

  GlobalConstant::missileAmmo = level.missile;
  GlobalConstant::helpCount = level.help;

  // The open arenas draw a boat at random, never the last of the list.
  const size_t boat = open_arena ? size_t(random().range(0, int(player.size()) - 1))
                                 : size_t(GlobalConstant::seletedPlayer);
  // An index beyond the boat list throws here instead of spawning a wrong boat.
  currentPlayer = world().spawn(player.at(boat), level.playerPosition.position, level.playerPosition.rotation);

  startObjectiveList = level.StartObjective;
  if (freeModeEnviornemt) freeModeEnviornemt->set_active(true);
}

void LevelHandler::BattleBigen() {
  const LevelData& level = CurrentLevel();
  // The outcome log subtracts this from the time of victory or defeat to get the seconds fought.
  battleBeganAt = time().time;
  if (bgSound) bgSound->set_active(true);
  ResetPosAIObj();
  for (const engine::Vec3& point : level.EnemeyPos) world().spawn(level.Enemey, point, engine::kIdentityRotation);
  const size_t index = size_t(GlobalConstant::selectedLevel);
  // Levels without a node of their own, or with an empty handle, are skipped.
  if (index < levelPrefeb.size() && levelPrefeb[index]) levelPrefeb[index]->set_active(true);

  ReportModeEvent(world(), StoredModeNumber(world()));
}

void LevelHandler::ResetPosAIObj() {
  if (!createAIObject) return;
  const LevelData& level = CurrentLevel();
  // The limits are handed over before the object is activated at the end, so traffic does not
  // begin without this level's numbers.
  if (auto* spawner = createAIObject->get_component_in_children<TrafficSpawner>(true))
    spawner->SetTrafficLimits(level.maxEnemy, level.totalEnemyGen);
  if (currentPlayer) createAIObject->set_parent(currentPlayer.get());
  createAIObject->set_position(engine::Vec3{0.0f});
  // Relative to the boat when there is one, so the spawner stays 150 units along the boat's z axis
  // as it moves.
  createAIObject->set_local_position(kTrafficOffset);
  createAIObject->set_active(true);
}
