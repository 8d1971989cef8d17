/*
 * Builds a JSON snapshot of the running world and writes it to disk. One pass over the world's
 * objects sorts what is live into lists of panels, labels, buttons, scroll views and tagged
 * objects, and small helpers add the preferences, the global game fields and the battle HUD.
 * Everything is read through const access to the world or from static game state. The file writer
 * goes through a temporary file, so a reader polling the target path doesn't meet a half-written
 * dump.
 */
#include "app/state_dump.hpp"

#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/core.hpp"
#include "engine/platform/prefs.hpp"
#include "engine/ui/ui.hpp"
#include "game/battle/game_play.hpp"
#include "game/state/global_constant.hpp"

namespace {

nlohmann::json DumpGlobalConstant() {
  // Each inner pair begins with a string, which makes nlohmann build an object; a single entry of
  // another shape would turn the whole value into an array.
  return {
      {"isGameOver", GlobalConstant::isGameOver},       {"isNextLevelCome", GlobalConstant::isNextLevelCome},
      {"isGameSuccess", GlobalConstant::isGameSuccess}, {"currentHealth", GlobalConstant::currentHealth},
      {"TotalKill", GlobalConstant::TotalKill},         {"cashModeCash", GlobalConstant::cashModeCash},
      {"selectedLevel", GlobalConstant::selectedLevel}, {"seletedPlayer", GlobalConstant::seletedPlayer},
      {"missileAmmo", GlobalConstant::missileAmmo},     {"healthKit", GlobalConstant::healthKit},
      {"helpCount", GlobalConstant::helpCount},         {"watchVideoIndex", GlobalConstant::watchVideoIndex},
  };
}

// The battle HUD's end-of-battle marks and its continue offer; null outside a battle.
nlohmann::json DumpHud() {
  const GamePlay* hud = GamePlay::Instance.get();
  if (!hud) return nullptr;
  return {
      {"isRun", hud->isRun},
      {"countDownStart", hud->countDownStart},
      {"temCount", hud->temCount},
      {"videoPlaying", hud->VideoPlaying()},
      {"revivesUsed", hud->RevivesUsed()},
  };
}

// An element's rectangle in window pixels, as [x, y, w, h].
nlohmann::json WindowRect(const engine::Object& element) {
  // The element's computed rectangle is converted by way of its world, so the numbers depend on
  // the current window mapping as well as on the layout.
  const engine::ui::ScreenRect r = engine::ui::to_window_pixels(element.world(), engine::ui::compute_rect(element));
  return {r.x, r.y, r.width, r.height};
}

nlohmann::json DumpPrefs(const engine::World& world) {
  // Starting from an explicit object makes a world without a preference store, or with an empty
  // one, give {} instead of null.
  nlohmann::json prefs = nlohmann::json::object();
  if (auto* store = world.service<engine::Prefs>())
    for (const auto& entry : store->entries()) {
      if (entry.is_float)
        prefs[entry.key] = entry.float_value;
      else
        prefs[entry.key] = entry.int_value;
    }
  return prefs;
}

}  // namespace

std::string DumpState(const engine::World& world) {
  // Explicit arrays keep an empty list as [] in the output, where a default json value would print
  // null.
  nlohmann::json panels = nlohmann::json::array();
  nlohmann::json labels = nlohmann::json::array();
  nlohmann::json objects = nlohmann::json::array();
  nlohmann::json scrolls = nlohmann::json::array();
  nlohmann::json buttons = nlohmann::json::array();
  for (const auto& o : world.objects()) {
    // One object can land in several lists below, but a destroyed one, or one with an inactive
    // ancestor, lands in none.
    if (o->is_destroyed() || !o->active_in_hierarchy()) continue;
    if (o->get_component<engine::ui::Panel>()) panels.push_back(o->path());
    if (auto* view = o->get_component<engine::ui::ScrollView>())
      scrolls.push_back({{"path", o->path()}, {"position", view->normalized_position()}});
    // Labels and buttons must also be enabled themselves; panels and scroll views are listed on
    // object activity alone.
    if (auto* text = o->get_component<engine::ui::Text>(); text && text->enabled())
      labels.push_back({{"path", o->path()}, {"text", text->text}, {"rect", WindowRect(*o)}});
    if (auto* button = o->get_component<engine::ui::Button>(); button && button->enabled())
      buttons.push_back({{"path", o->path()}, {"rect", WindowRect(*o)}, {"interactable", button->interactable}});
    if (o->tag() != engine::kUntagged) {
      engine::Vec3 p = o->position();
      objects.push_back({{"name", o->name()}, {"tag", o->tag()}, {"position", {p.x, p.y, p.z}}});
    }
  }
  nlohmann::json dump = {
      {"scene", world.scene_name()},
      {"frames", world.time().frame_count},
      {"prefs", DumpPrefs(world)},
      {"global", DumpGlobalConstant()},
      {"hud", DumpHud()},
      {"panels", panels},
      {"labels", labels},
      {"buttons", buttons},
      {"scrolls", scrolls},
      {"objects", objects},
  };
  // Labels may hold text that is not UTF-8 (a fault line quoting a broken file): replace
  // such bytes rather than lose the dump.
  return dump.dump(2, ' ', false, nlohmann::json::error_handler_t::replace);
}

bool WriteStateDump(const engine::World& world, const std::filesystem::path& file) {
  std::filesystem::path temp = file;
  temp += ".tmp";
  {
    // The inner block closes the stream before the rename, and a failure seen here returns early,
    // leaving an earlier dump at the target untouched.
    std::ofstream out(temp, std::ios::trunc);
    if (!out) return false;
    out << DumpState(world) << '\n';
    if (!out) return false;
  }
  std::error_code error;
  std::filesystem::rename(temp, file, error);
  return !error;
}
