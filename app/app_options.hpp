#pragma once
// What the command line asked for.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

struct AppOptions {
  bool headless = false;
  std::filesystem::path data_dir;
  std::filesystem::path content_dir;
  std::filesystem::path baked_dir;  // what the build made from the shipped content
  uint64_t seed = 1;
  std::string scene;
  std::optional<int64_t> frames;
  std::optional<double> sim_seconds;
  std::filesystem::path script;
  std::filesystem::path dump_state;
  std::filesystem::path screenshot;
  bool autopilot = false;
  bool check_content = false;
  // The level of the battle scene's mode to play, as the level selection would choose it.
  std::optional<int32_t> level;
  // The wall-clock time at start (seconds since 1970), running on from there.
  std::optional<int64_t> now;
  // The player boat to take into a battle, as the boat selection's Continue would.
  std::optional<int32_t> boat;
  std::optional<int> battles;    // headless: play this many battles back to back
  std::filesystem::path record;  // write the run's replay here
  std::filesystem::path replay;  // play this replay back
  // The window's size in pixels; headless runs lay the UI out for its shape too.
  int width = 1280;
  int height = 720;
};

// Runs the game as asked; returns the process exit code.
int RunGame(const AppOptions& options);
