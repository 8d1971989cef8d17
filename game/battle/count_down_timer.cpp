#include "game/battle/count_down_timer.hpp"

#include <cmath>
#include <cstdio>

#include "game/battle/level_handler.hpp"
#include "game/state/global_constant.hpp"

void CountDownTimer::on_enable() {
  // Pausing hides the canvas the timer sits on; showing it again must not give the time back.
  if (armed_) return;
  armed_ = true;
  using LevelType = LevelHandlerTypes::LevelType;
  const LevelData* level = LevelHandler::Current();
  timed_ = level && (level->levelType == LevelType::TimeBase || level->levelType == LevelType::Both ||
                     level->levelType == LevelType::CashMode);
  if (timed_) totalTime = level->levelTime;
}

void CountDownTimer::update() {
  if (!timed_) return;
  totalTime -= time().delta_time;
  if (totalTime < 0.0f) {
    GlobalConstant::isGameOver = true;
    return;
  }
  // A won battle freezes the display at its last value.
  if (!GlobalConstant::isGameSuccess) UpdateLevelTimer(totalTime);
}

void CountDownTimer::UpdateLevelTimer(float totalSeconds) {
  if (timer) timer->text = Format(totalSeconds);
}

std::string CountDownTimer::Format(float totalSeconds) {
  int minutes = int(std::floor(totalSeconds / 60.0f));
  int seconds = int(std::lround(std::fmod(totalSeconds, 60.0f)));
  if (seconds == 60) {
    minutes += 1;
    seconds = 0;
  }
  char text[32];
  std::snprintf(text, sizeof text, "%02d:%02d", minutes, seconds);
  return text;
}
