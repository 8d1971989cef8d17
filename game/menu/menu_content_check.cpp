/*
 * Builds each menu panel's layout in a throwaway world and then reads the boat catalogue, so that
 * authored mistakes come back as a list of faults without the menu being run.
 */
#include "game/menu/menu_content_check.hpp"

#include "engine/core/core.hpp"
#include "engine/platform/data_files.hpp"
#include "engine/ui/ui.hpp"
#include "game/content/ui_art.hpp"
#include "game/menu/boat_catalogue.hpp"
#include "game/menu/menu_panels.hpp"

void ValidateMenuContent(const std::filesystem::path& content_dir, std::vector<std::string>& faults) {
  engine::World world;
  InstallUiArt(world, content_dir);  // a layout naming a missing picture is a fault
  for (const MenuPanel& panel : MenuPanels()) {
    const std::filesystem::path file = content_dir / panel.layout;
    std::error_code ec;
    // A failed existence test sets ec and falls through, so the read below gets to report the
    // problem.
    if (panel.optional && !std::filesystem::exists(file, ec) && !ec) continue;
    std::string failure;
    auto text = engine::read_all_text(file, engine::kContentTextMaxBytes, failure);
    if (!text) {
      faults.push_back(std::string(panel.layout) + ": $: " + failure);
      continue;
    }
    engine::LogCapture capture;
    engine::Object& holder = world.create(panel.name);
    // The general fault is added only when the loader logged nothing; otherwise its own lines are
    // passed on below.
    if (!engine::ui::load_layout(holder, *text, panel.layout) && capture.lines().empty())
      faults.push_back(std::string(panel.layout) + ": $: the layout cannot be built");
    for (const auto& line : capture.lines()) faults.push_back(line);
  }
  LoadBoatCatalogue(content_dir, faults);
}
