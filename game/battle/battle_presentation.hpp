#pragma once
// The battle's presentation parts that are not units: the minimap centred on the player's
// boat, the on-screen controls shown with the HUD's controls, and the background music.
#include <vector>

#include "engine/core/core.hpp"

namespace engine::render {
class MinimapController;
}

// Keeps the minimap centred on the level's current player boat (spawned with the level).
class BattleMinimap : public engine::Component {
 public:
  engine::Handle<engine::render::MinimapController> minimap;
  void update() override;
};

// Shows the touch controls, and the HUD's counts drawn on their buttons, only while the
// HUD's control canvas shows and the player's boat is afloat, so that they never cover the
// briefing, pause, continue or result panels.
class TouchControlsWithHud : public engine::Component {
 public:
  engine::Handle<engine::Object> touchControls;
  engine::Handle<engine::Object> hudControls;
  std::vector<engine::Handle<engine::Object>> buttonLabels;
  void late_update() override;
};

// Starts the looping music of its object's audio source whenever the object is activated.
class PlayWhenActivated : public engine::Component {
 public:
  void on_enable() override;
};

// Adds the minimap, the touch controls (the "Controls" setting's scheme) and the music of
// `bgSound` to a battle whose HUD is on `canvas`.
void AddBattlePresentation(engine::World& world, engine::Object& canvas, engine::Object& bgSound);
