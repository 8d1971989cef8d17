#pragma once
// Every key of the preference store, in one place. Keys built at run time append the
// index in decimal without leading zeros ("Vehicle3", "Achievement2Claimed").
#include <string>
#include <string_view>

namespace pref_keys {

inline constexpr std::string_view Mode = "Mode";
inline constexpr std::string_view Coins = "Coins";
inline constexpr std::string_view LevelsUnlockedCareer = "LevelsUnlockedCareer";
inline constexpr std::string_view LevelsUnlockedTime = "LevelsUnlockedTime";
inline constexpr std::string_view LevelsUnlocked = "LevelsUnlocked";
inline constexpr std::string_view CoinsMode = "CoinsMode";
inline constexpr std::string_view currentItem = "currentItem";
inline constexpr std::string_view missileAmmo = "missileAmmo";
inline constexpr std::string_view healthKit = "healthKit";
inline constexpr std::string_view HelpChance = "HelpChance";
inline constexpr std::string_view SoundVolume = "SoundVolume";
inline constexpr std::string_view Sound = "Sound";
inline constexpr std::string_view Controls = "Controls";
inline constexpr std::string_view QualityLevel = "QualityLevel";
inline constexpr std::string_view PrivacyPolicy = "PrivacyPolicy";
inline constexpr std::string_view Video2Count = "Video2Count";
inline constexpr std::string_view Video3Count = "Video3Count";
inline constexpr std::string_view CurrentLevel = "CurrentLevel";
inline constexpr std::string_view CurrentVehicle = "CurrentVehicle";
inline constexpr std::string_view AdsShow = "AdsShow";
// Settings beyond the original three: steering sensitivity (tilt and wheel), the stick's
// dead zone and the window's frame-rate cap.
inline constexpr std::string_view ControlSensitivity = "ControlSensitivity";
inline constexpr std::string_view StickDeadZone = "StickDeadZone";
inline constexpr std::string_view FrameRateCap = "FrameRateCap";
// The music's and the effects' loudness, 0..1, under the "Sound" switch.
inline constexpr std::string_view MusicVolume = "MusicVolume";
inline constexpr std::string_view EffectsVolume = "EffectsVolume";
// 1 when the player turned the interstitials at the breaks off (absent: the game's default).
inline constexpr std::string_view InterstitialsOff = "InterstitialsOff";
// Counted for the achievements when a battle scene is left.
inline constexpr std::string_view BattlesWon = "BattlesWon";
inline constexpr std::string_view CashModeBattles = "CashModeBattles";
inline constexpr std::string_view UnitsDestroyed = "UnitsDestroyed";

// Defaults that readers pass where the table gives one other than 0.
inline constexpr float kSoundVolumeDefault = 1.0f;
inline constexpr int kQualityLevelDefault = 3;
inline constexpr float kControlSensitivityDefault = 1.0f, kControlSensitivityMin = 0.5f, kControlSensitivityMax = 2.0f;
inline constexpr float kStickDeadZoneDefault = 0.0f, kStickDeadZoneMax = 0.5f;
inline constexpr float kMusicVolumeDefault = 0.7f, kEffectsVolumeDefault = 1.0f;
// Frames a second: 30, 60, or 0 for the display's own rate.
inline constexpr int kFrameRateCapDefault = 60;
inline constexpr int ValidFrameRateCap(int stored) {
  return stored == 30 || stored == 60 || stored == 0 ? stored : kFrameRateCapDefault;
}

inline std::string Vehicle(int index) { return "Vehicle" + std::to_string(index); }
inline std::string AchievementAvailable(int index) { return "Achievement" + std::to_string(index) + "Available"; }
inline std::string AchievementClaimed(int index) { return "Achievement" + std::to_string(index) + "Claimed"; }

}  // namespace pref_keys
