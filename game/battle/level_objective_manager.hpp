#pragma once
// LevelObjectiveManager: one objective row of the HUD. Shows the objective's text, picture
// and required count, and every half second follows the live count (or the key ship's
// hit points, or the cash-mode cash), colouring the row once the objective is complete.
#include <cstdint>
#include <string>

#include "engine/core/core.hpp"
#include "engine/ui/ui.hpp"
#include "game/content/level_types.hpp"

class LevelObjectiveManager : public engine::Component {
 public:
  engine::Handle<engine::ui::Text> objective_Text;
  engine::Handle<engine::ui::Text> _targetKill;
  engine::Handle<engine::ui::Text> _totalKill;
  engine::Handle<engine::ui::Text> _line;
  engine::Handle<engine::ui::Text> _cashText;
  engine::Handle<engine::Object> healthSlider;
  engine::Handle<engine::Object> cashpannel;
  engine::Handle<engine::ui::Slider> sliderBar;
  // The bar's fill image.
  engine::Handle<engine::ui::Image> sliderFill;
  LevelHandlerTypes::KillObjectType killObjectType = LevelHandlerTypes::KillObjectType::None;
  int32_t count = -1;
  int32_t _targetKillCheck = -1;
  engine::ui::Color CompleteColor{0.0f, 1.0f, 0.0f, 1.0f};
  engine::ui::Color companionBarColor{0.0f, 0.6f, 1.0f, 1.0f};
  engine::ui::Color enemyBarColor{1.0f, 0.0f, 0.0f, 1.0f};
  engine::Handle<engine::Object> TimerText;
  engine::Handle<engine::ui::Image> targetImage;
  // Sprite name the row's picture shows.
  std::string targetImageName;

  void on_enable() override;
  void start() override;
  engine::Routine UpdateUIText();

 private:
  void show_counts(bool visible);
  void refresh();

  bool started_ = false;
};
