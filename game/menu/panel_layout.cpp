#include "game/menu/panel_layout.hpp"

#include <fstream>
#include <sstream>
#include <string>

#include "engine/core/core.hpp"
#include "engine/ui/ui.hpp"

bool LoadPanelLayout(engine::Object& panel, std::string_view content_file) {
  const auto* paths = panel.world().service<engine::AppPaths>();
  if (!paths) return false;
  std::ifstream in(paths->content_dir / content_file, std::ios::binary);
  if (!in) {
    engine::log_error(std::string(content_file) + ": $: cannot be read; the panel stays empty");
    return false;
  }
  std::stringstream text;
  text << in.rdbuf();
  return engine::ui::load_layout(panel, text.str(), content_file);
}
