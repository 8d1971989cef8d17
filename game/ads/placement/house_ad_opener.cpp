#include "game/ads/placement/house_ad_opener.hpp"

#include "engine/platform/prefs.hpp"
#include "engine/render/render.hpp"
#include "engine/ui/ui.hpp"
#include "game/battle/battle_hud.hpp"
#include "game/state/pref_keys.hpp"

namespace {
constexpr std::string_view kMenuScene = "Menu";
constexpr std::string_view kPolicyPanel = "policyPanel";
}  // namespace

bool HouseAdNeedMet(const engine::World& world, std::string_view needs) {
  if (needs.empty()) return true;
  const auto* prefs = world.service<engine::Prefs>();
  if (needs == "cashMode") return prefs && prefs->get_int(pref_keys::CoinsMode, 0) == 1;
  return false;  // a need this game does not know is never met
}

void HouseAdOpener::Open(const std::string& button) {
  if (world().scene_name() != kMenuScene)
    if (BattleHud* battle = BattleHud::Current()) {
      // Never out of a battle unasked: the HUD asks, or waits for the battle's result.
      engine::Handle<HouseAdOpener> self(*this);
      battle->AskToLeave([self, button] {
        if (self) self->LeaveFor(button);
      });
      return;
    }
  LeaveFor(button);
}

void HouseAdOpener::LeaveFor(const std::string& button) {
  pending = button;
  if (world().scene_name() == kMenuScene && TryPress()) return;
  if (world().scene_name() != kMenuScene) engine::render::LoadingScreen::of(world()).load(kMenuScene);
}

void HouseAdOpener::update() {
  if (!pending.empty() && world().scene_name() == kMenuScene) TryPress();
}

bool HouseAdOpener::TryPress() {
  engine::Object* canvas = world().find_path("Canvas");
  engine::Object* main = canvas ? canvas->find_child("mainPanel") : nullptr;
  engine::Object* found = main ? main->find_child(pending) : nullptr;
  auto* button = found ? found->get_component<engine::ui::Button>() : nullptr;
  if (!button) {
    engine::log_error("House advert: the main menu has no button \"" + pending + "\"");
    pending.clear();
    return true;
  }
  // Back to the main panel, as the panels' own back and close buttons do; the privacy
  // question stays until the player answers it.
  for (engine::Object* panel : canvas->children())
    if (panel != main && panel->name() != kPolicyPanel && panel->active_self()) panel->set_active(false);
  main->set_active(true);
  if (!button->can_click()) return false;  // the menu is still being built
  pending.clear();
  button->click();
  return true;
}
