#pragma once
// The boat selection's thumbnails say what each boat is to the player: "Owned", or its price
// while it is still to buy, under the boat's number.
#include <vector>

#include "engine/core/core.hpp"
#include "engine/ui/ui.hpp"

class VehicleSelection;

class ThumbnailMarks : public engine::Component {
 public:
  engine::Handle<VehicleSelection> boats;
  std::vector<engine::Handle<engine::ui::Text>> marks;  // one per boat, in order

  void late_update() override;
};
