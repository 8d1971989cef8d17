/*
 * Steps through the level's briefing lines by index; the tap after the last one starts the battle,
 * switches Control on and hides this panel's object.
 */
#include "game/battle/objective_text_manager.hpp"

#include "game/battle/level_handler.hpp"

void ObjectiveTextManager::start() {
  if (LevelHandler::Instance) objectiveList = LevelHandler::Instance->startObjectiveList;
  show_line();
  showing_ = true;
}

void ObjectiveTextManager::show_line() {
  if (obejctiveText && size_t(count) < objectiveList.size()) obejctiveText->text = objectiveList[size_t(count)];
}

void ObjectiveTextManager::NextObjective() {
  if (!showing_) return;
  if (clickSound && !clickSound->is_playing()) clickSound->play();
  // With three lines, count stops at 2 and the third tap falls through to the battle; an empty
  // list falls through at once.
  if (count < int32_t(objectiveList.size()) - 1) {
    count += 1;
    show_line();
    return;
  }
  if (LevelHandler::Instance) LevelHandler::Instance->BattleBigen();
  if (Control) Control->set_active(true);
  object().set_active(false);
}
