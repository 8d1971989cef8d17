#pragma once
// The boat selection's thumbnails say what each boat is to the player: its name, then
// "Owned", or its price while it is still to buy, with a padlock while the coins held do not
// reach it.
#include <vector>

#include "engine/core/core.hpp"
#include "engine/ui/ui.hpp"

class VehicleSelection;

class ThumbnailMarks : public engine::Component {
 public:
  engine::Handle<VehicleSelection> boats;
  // One of each per boat, in order.
  std::vector<engine::Handle<engine::ui::Text>> names;
  std::vector<engine::Handle<engine::ui::Text>> marks;
  std::vector<engine::Handle<engine::Object>> locks;

  void late_update() override;
};
