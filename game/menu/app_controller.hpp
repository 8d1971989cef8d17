#pragma once
// AppController_Seawick: screen conversions for layouts authored at 1280 x 720 and helpers
// that show or hide groups of objects. The window keeps screenWidth/screenHeight current.
#include <span>

#include "engine/core/core.hpp"
#include "engine/core/process_resets.hpp"

class AppController_Seawick : public engine::Component {
 public:
  inline static bool adShowing = false;
  inline static float screenWidth = 1280.0f;  // device pixels
  inline static float screenHeight = 720.0f;

  // Reference pixels to device pixels.
  static float getMWidth(float p) { return p * 100.0f / 1280.0f / 100.0f * screenWidth; }
  static float getMHeight(float p) { return p * 100.0f / 720.0f / 100.0f * screenHeight; }
  // Device pixels to reference pixels.
  static float getRWidth(float p) { return p * 100.0f / screenWidth / 100.0f * 1280.0f; }
  static float getRHeight(float p) { return p * 100.0f / screenHeight / 100.0f * 720.0f; }

  static void ButtonsOff(std::span<engine::Object* const> objects, bool on);
  // Turns the touch-taking part of each object (its panel, button or image) on or off.
  static void CollidersOff(std::span<engine::Object* const> objects, bool on);
};

inline const bool kAppControllerResets = engine::register_process_reset([] {
  AppController_Seawick::adShowing = false;
  AppController_Seawick::screenWidth = 1280.0f;
  AppController_Seawick::screenHeight = 720.0f;
});
