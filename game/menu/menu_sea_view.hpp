#pragma once
// MenuSeaView: the view behind the menus. While the boat selection is closed its camera
// outdraws the stage's and circles slowly round the player's boat riding at anchor on the
// battles' sea, the boat kept in the left part of the screen, clear of the buttons; the boat
// rides there while the main panel is open (the other screens' cards would cut it). It only
// moves presentation (the camera, the boat's bobbing): headless runs draw nothing of it.
#include "engine/core/core.hpp"

class MenuSeaView : public engine::Component {
 public:
  engine::Handle<engine::Object> stagePanel;    // the boat selection: the stage camera draws while it is open
  engine::Handle<engine::Object> anchoredBoat;  // the boat at anchor
  engine::Handle<engine::Object> boatPanel;     // the main panel: the boat shows while it is open
  float boatRadius = 10.0f;                     // its half length, metres (framing)
  float degreesPerSecond = 2.5f;                // the camera's slow circle

  void late_update() override;

 private:
  float heading_ = 200.0f;  // degrees round the boat, where the camera starts
};
