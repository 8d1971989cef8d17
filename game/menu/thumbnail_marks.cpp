#include "game/menu/thumbnail_marks.hpp"

#include <string>

#include "game/menu/vehicle_selection.hpp"

void ThumbnailMarks::late_update() {
  const VehicleSelection* selection = boats.get();
  if (!selection) return;
  for (size_t i = 0; i < marks.size(); ++i) {
    engine::ui::Text* mark = marks[i].get();
    if (!mark) continue;
    const bool owned = i < selection->vehiclesUnlocked.size() && selection->vehiclesUnlocked[i];
    const int32_t price = i < selection->prices.size() ? selection->prices[i] : 0;
    mark->text = owned ? "Owned" : std::to_string(price);
    mark->color = owned ? engine::ui::Color{0.55f, 0.95f, 0.55f, 1.0f} : engine::ui::Color{1.0f, 0.82f, 0.3f, 1.0f};
  }
}
