/*
 * Drives one objective row of the battle HUD, showing either a ship health bar or a kill count,
 * plus the timer and cash panel where the level type calls for them. start() picks the visible
 * parts once, from the row's kind and then the level's type. After that a routine polls
 * TargetKillManager and GlobalConstant and copies their values into the widgets. The row only
 * reads that state.
 */
#include "game/battle/level_objective_manager.hpp"

#include "game/battle/level_handler.hpp"
#include "game/battle/target_kill_manager.hpp"
#include "game/state/global_constant.hpp"

namespace {
constexpr double kRefreshSeconds = 0.5;
using Kind = LevelHandlerTypes::KillObjectType;
using LevelType = LevelHandlerTypes::LevelType;

void set_active(const engine::Handle<engine::Object>& object, bool active) {
  if (object) object->set_active(active);
}
}  // namespace

void LevelObjectiveManager::show_counts(bool visible) {
  if (_targetKill) _targetKill->object().set_active(visible);
  if (_totalKill) _totalKill->object().set_active(visible);
  if (_line) _line->object().set_active(visible);
}

// Before start() has run, started_ is false and enabling starts nothing, so the first enable does
// not add a second loop beside the one start() begins.
void LevelObjectiveManager::on_enable() {
  // Hiding the row (the pause hides the controls that hold it) stopped its refresh.
  if (started_) start_routine(UpdateUIText());
}

void LevelObjectiveManager::start() {
  // No kill count equals -1, so a counter still at 0 differs from it and gets written on the first
  // pass.
  count = -1;
  started_ = true;
  start_routine(UpdateUIText());

  auto show_bar = [this](engine::ui::Color fill) {
    set_active(healthSlider, true);
    show_counts(false);
    if (sliderBar && TargetKillManager::Instance)
      sliderBar->set_value(TargetKillManager::Instance->healthbar_ShipStatus);
    if (sliderFill) sliderFill->color = fill;
  };
  switch (killObjectType) {
    case Kind::BattleShip: show_bar(enemyBarColor); break;
    case Kind::TransportShip:
    case Kind::ProtectedShip: show_bar(companionBarColor); break;
    case Kind::ReachPoint: show_counts(false); break;
    default: break;
  }

  // This comes after the switch on kind, so its choice wins: a BattleShip row hides its counts
  // above, but a Both level shows them again beside the bar.
  const LevelData* level = LevelHandler::Current();
  if (!level) return;
  switch (level->levelType) {
    case LevelType::TimeBase:
      show_counts(false);
      set_active(TimerText, true);
      break;
    case LevelType::Both:
      show_counts(true);
      set_active(TimerText, true);
      break;
    case LevelType::CashMode:
      show_counts(false);
      set_active(TimerText, true);
      set_active(cashpannel, true);
      break;
    default: break;
  }
}

engine::Routine LevelObjectiveManager::UpdateUIText() {
  for (;;) {
    refresh();
    co_await engine::wait_seconds(kRefreshSeconds);
  }
}

void LevelObjectiveManager::refresh() {
  TargetKillManager* referee = TargetKillManager::Instance.get();
  // The loop keeps running, so a later pass picks the referee up once it exists.
  if (!referee) return;
  switch (killObjectType) {
    case Kind::BattleShip:
    case Kind::ProtectedShip:
      if (sliderBar) sliderBar->set_value(referee->healthbar_ShipStatus);
      return;
    case Kind::CashMode:
      if (GlobalConstant::cashModeCash != count && _cashText)
        _cashText->text = std::to_string(GlobalConstant::cashModeCash);
      return;
    case Kind::None:
    case Kind::ReachPoint: return;
    default: break;
  }
  const int32_t* counter = referee->CounterFor(killObjectType);
  if (!counter || *counter == count) return;
  count = *counter;
  if (_totalKill) _totalKill->text = std::to_string(count);
  // Reached only when the count changed: with a target of 3, the pass that sees 2 become 3
  // recolours the labels.
  if (count == _targetKillCheck)
    for (auto* label : {objective_Text.get(), _targetKill.get(), _totalKill.get(), _line.get()})
      if (label) label->color = CompleteColor;
}
