/*
 * Copies the boat selection's state onto its thumbnails on every late update, so a purchase or a
 * changed balance shows without a notification. It only reads the selection; ownership, prices and
 * coins are kept there.
 */
#include "game/menu/thumbnail_marks.hpp"

#include <string>

#include "game/menu/vehicle_selection.hpp"

namespace {
constexpr engine::ui::Color kOwned{0.55f, 0.95f, 0.55f, 1.0f};
constexpr engine::ui::Color kAffordable{1.0f, 0.82f, 0.3f, 1.0f};
constexpr engine::ui::Color kOutOfReach{0.7f, 0.74f, 0.8f, 1.0f};
}  // namespace

void ThumbnailMarks::late_update() {
  const VehicleSelection* selection = boats.get();
  if (!selection) return;
  for (size_t i = 0; i < names.size(); ++i)
    if (engine::ui::Text* name = names[i].get(); name && i < selection->titles.size())
      name->text = selection->titles[i];
  for (size_t i = 0; i < marks.size(); ++i) {
    const bool owned = i < selection->vehiclesUnlocked.size() && selection->vehiclesUnlocked[i];
    const int32_t price = i < selection->prices.size() ? selection->prices[i] : 0;
    // With 500 coins held, a price of 500 is affordable and 501 gets the padlock.
    const bool locked = !owned && price > selection->coins;
    if (engine::ui::Text* mark = marks[i].get()) {
      mark->text = owned ? "Owned" : std::to_string(price);
      mark->color = owned ? kOwned : (locked ? kOutOfReach : kAffordable);
    }
    // Switches the padlock only when its state differs.
    if (i < locks.size() && locks[i] && locks[i]->active_self() != locked) locks[i]->set_active(locked);
  }
}
