#pragma once
// LevelHandler: turns the chosen mode, level and boat into a running level. Set-up runs
// when it is enabled, ahead of every other battle component; BattleBigen starts the fight
// once the briefing is read.
#include <string>
#include <vector>

#include "engine/core/core.hpp"
#include "engine/core/process_resets.hpp"
#include "game/battle/battle_level.hpp"
#include "game/content/level_data.hpp"
#include "game/content/level_types.hpp"
#include "game/state/execution_orders.hpp"

class LevelHandler : public engine::Component, public LevelHandlerTypes, public BattleLevel {
 public:
  // Everything else in a battle scene reads Instance; set-up must come first.
  static constexpr int execution_order = execution_orders::kLevelHandler;
  inline static engine::Handle<LevelHandler> Instance;

  std::vector<LevelData> levels;
  // Player boat template names, in the boat selection's order.
  std::vector<std::string> player;
  // Per-level scene content, one node per level index, inactive until the battle begins.
  std::vector<engine::Handle<engine::Object>> levelPrefeb;
  engine::Handle<engine::Object> createAIObject;
  engine::Handle<engine::Object> bgSound;
  engine::Handle<engine::Object> freeModeEnviornemt;

  std::vector<TargetKillData> targetKillData;
  bool protectionLevel = false;
  engine::Handle<engine::Object> currentPlayer;
  engine::Handle<engine::Object> ship_Protected;
  Pose ship_Target;
  std::vector<std::string> startObjectiveList;
  // Game time at which the briefing ended and the fight began; negative before that.
  double battleBeganAt = -1.0;

  void on_enable() override;
  void BattleBigen();
  void ResetPosAIObj();

  // The record the battle plays: entry GlobalConstant::selectedLevel of levels.
  const LevelData& CurrentLevel() const;
  // The current level of the scene's handler; nullptr when the scene has none.
  static const LevelData* Current();

  const LevelData* Record() const override { return Current(); }
  engine::Object* Player() const override { return currentPlayer.get(); }
  engine::Object* ProtectedShip() const override { return ship_Protected.get(); }
  engine::Vec3 ProtectedShipGoal() const override { return ship_Target.position; }
  const std::vector<TargetKillData>& Targets() const override { return targetKillData; }

 private:
  bool set_up_ = false;
};

inline const bool kLevelHandlerResets = engine::register_process_reset([] { LevelHandler::Instance.reset(); });
