/*
 * Runs the content checkers over one folder and prints what they find. Each checker appends to the
 * same fault list, so the next one runs whatever the last one found. The templates go into a
 * scratch world first because the mode files are read against their names, and the modes that load
 * are kept for the cross-file check at the end. Warnings are printed before faults and are not
 * counted in the result.
 */
#include "game/scenes/content_check.hpp"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/core.hpp"
#include "engine/data/json_reader.hpp"
#include "engine/ui/ui.hpp"
#include "game/ads/placement/ad_break_comfort.hpp"
#include "game/ads/placement/ad_placements.hpp"
#include "game/ads/placement/ads_settings.hpp"
#include "game/combat/boat_ai/battle_navigation.hpp"
#include "game/combat/setup/weapons_and_equipment.hpp"
#include "game/content/battle_scene_content.hpp"
#include "game/menu/menu_content_check.hpp"
#include "game/menu/menu_panels.hpp"
#include "game/menu/meta_content.hpp"
#include "game/scenes/battle_scenes.hpp"
#include "game/scenes/content_references.hpp"
#include "game/scenes/media_check.hpp"
#include "game/scenes/settings_check.hpp"
#include "game/state/modes.hpp"

namespace {

// The panels named by the interstitial placements exist: the menu's panels, and the battle
// HUD's as its layout builds them.
void CheckAdBreaks(const std::filesystem::path& content_dir, std::vector<std::string>& faults) {
  AdBreakComfort::Read(content_dir, faults);
  engine::World world;
  world.emplace_service<engine::AppPaths>(engine::AppPaths{content_dir, {}});
  engine::Object& menu = engine::ui::make_canvas(world, "Canvas");
  // Bare named children are enough here: the placements are checked against this canvas, and
  // nothing inside the panels is built.
  for (const MenuPanel& panel : MenuPanels()) world.create(panel.name, &menu);
  CheckAdPlacements(menu, "Menu", faults);
  engine::Object& battle = engine::ui::make_canvas(world, "Canvas");
  std::vector<std::string> layout_faults;  // reported by ValidateBattleLayouts
  // An unreadable layout leaves this canvas empty, and the placement check below still runs on it.
  if (auto text = engine::data::read_text_file(content_dir / kBattleHudLayout, engine::data::ParseLimits{}.max_bytes))
    engine::ui::load_layout(battle, *text, kBattleHudLayout, layout_faults);
  CheckAdPlacements(battle, "Battle", faults);
}

}  // namespace

int CheckContent(const std::filesystem::path& content_dir, std::ostream& out, std::ostream& warnings_out) {
  std::vector<std::string> faults;
  // Templates are checked by registering them, as a battle scene would.
  engine::World world;
  RegisterBattleTemplates(world, content_dir, faults);
  // Looks names up in the world filled just above, so registration has to come before the loop
  // that reads the modes.
  auto exists = [&world](std::string_view name) { return world.has_template(name); };
  std::vector<LoadedModeContent> loaded;
  for (const Mode& mode : kModes) {
    const std::filesystem::path file = mode.content_file;
    // A mode whose content does not load is left out of `loaded`, so the reference check skips it.
    if (auto content = LoadBattleSceneContent(content_dir / file, file.generic_string(), exists, faults))
      loaded.push_back({&mode, std::move(*content)});
  }
  ValidateBattleLayouts(content_dir, faults);
  CheckHudBindings(content_dir, faults);
  ValidateMenuContent(content_dir, faults);
  CheckAdBreaks(content_dir, faults);
  LoadWeaponsAndEquipment(content_dir, faults);
  CheckMetaGameContent(content_dir, faults);
  CheckAdsContent(content_dir, faults);
  CheckSettingsFiles(content_dir, faults);
  CheckContentMedia(content_dir, faults);
  // Only the faults matter here; the loaded sea is dropped.
  for (const Mode& mode : kModes) LoadBattleSea(content_dir, mode.scene, faults);
  std::vector<std::string> warnings;
  CheckContentReferences(content_dir, loaded, faults, warnings);
  for (const auto& line : warnings) warnings_out << line << "\n";
  // Files shared by several scenes report the same fault once.
  std::vector<std::string> unique;
  // A linear search keeps the order of first report: faults A, B, A print as A, B and return 2.
  for (const auto& fault : faults)
    if (std::find(unique.begin(), unique.end(), fault) == unique.end()) unique.push_back(fault);
  for (const auto& fault : unique) out << fault << "\n";
  return int(unique.size());
}
