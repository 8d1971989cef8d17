#pragma once
// The battle's presentation parts that are not units: the minimap centred on the player's
// boat, the on-screen controls and map shown with the HUD's controls, and the background music.
#include <vector>

#include "engine/core/core.hpp"

namespace engine::render {
class MinimapController;
class UnitOverlaysHidden;
}  // namespace engine::render

// Keeps the minimap centred on the level's current player boat (spawned with the level).
class BattleMinimap : public engine::Component {
 public:
  engine::Handle<engine::render::MinimapController> minimap;
  void update() override;
};

// Shows the parts of the HUD that belong to play - the touch controls, the minimap, the threat
// arrows, the units' floating health bars and what the control canvas holds (pause button,
// health, counts, objectives, clock) - only while the control canvas shows and the battle is
// not lost, so that they never clutter or take clicks under the briefing, pause, continue or
// result panels. Under a lost battle's
// panels the control canvas itself stays up, as the level clock on it keeps running; what it
// holds is hidden, but for the clock itself (stopped at its last value once time is up), and
// comes back as it was if a video revives the boat.
class HudPartsWhilePlaying : public engine::Component {
 public:
  engine::Handle<engine::Object> touchControls;
  engine::Handle<engine::Object> hudControls;
  engine::Handle<engine::Object> levelClock;  // a part of hudControls that stays up when lost
  engine::Handle<engine::Object> minimap;
  engine::Handle<engine::render::UnitOverlaysHidden> unitOverlaysHidden;
  void late_update() override;

 private:
  void hide_control_canvas_parts(bool hide);
  bool partsHidden_ = false;
  std::vector<engine::Handle<engine::Object>> hiddenParts_;
};

// Starts the looping music of its object's audio source whenever the object is activated.
class PlayWhenActivated : public engine::Component {
 public:
  void on_enable() override;
};

// Adds the minimap, the touch controls (the "Controls" setting's scheme) and the music of
// `bgSound` to a battle whose HUD is on `canvas`.
void AddBattlePresentation(engine::World& world, engine::Object& canvas, engine::Object& bgSound);
