#include "game/combat/weapons/help_controller.hpp"

#include "engine/input/input.hpp"
#include "game/battle/battle_consumables.hpp"
#include "game/battle/battle_hud.hpp"

void HelpController::update() {
  const auto* input = world().service<engine::Input>();
  if (!input || !input->button_down("HelpCraft")) return;
  if (AirStrikesAvailable() <= 0) {
    if (BattleHud* hud = BattleHud::Current()) hud->OfferConsumable(BattleHud::Consumable::Help);
    return;
  }
  // Within `rate` seconds of the last strike the press is ignored and nothing is spent.
  if (time().time > waitToNext + double(rate)) {
    waitToNext = time().time;
    GenAirCraft();
    SpendAirStrike();
    if (BattleHud* hud = BattleHud::Current()) hud->ConsumableSpent(BattleHud::Consumable::Help);
  }
}

void HelpController::GenAirCraft() {
  for (auto& point : CraftGenPoints) {
    if (!point) continue;
    engine::Object* craft = world().spawn(Craft, point->position(), engine::kIdentityRotation);
    if (!craft) return;  // no such template: logged by the spawn
    // Every aircraft of a strike flies the way the controller faces now.
    craft->set_rotation(object().rotation());
    temp = craft;
  }
}
