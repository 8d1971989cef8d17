/*
 * Loads a panel's layout text from the content folder and passes it to the UI loader, returning
 * false when the paths service is absent or the file cannot be read.
 */
#include "game/menu/panel_layout.hpp"

#include <string>

#include "engine/core/core.hpp"
#include "engine/platform/data_files.hpp"
#include "engine/ui/ui.hpp"

bool LoadPanelLayout(engine::Object& panel, std::string_view content_file) {
  const auto* paths = panel.world().service<engine::AppPaths>();
  if (!paths) return false;
  const auto text = engine::read_all_text(paths->content_dir / content_file, engine::kContentTextMaxBytes);
  if (!text) {
    engine::log_error(std::string(content_file) + ": $: cannot be read; the panel stays empty");
    return false;
  }
  return engine::ui::load_layout(panel, *text, content_file);
}
