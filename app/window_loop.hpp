#pragma once
// The windowed run: a window, the OpenGL renderer, audio and the device input sources
// around the world's frames. Rendering only reads the world.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace engine {
class World;
}

struct WindowOptions {
  std::string screenshot_path;
  int quality = 2;  // the renderer's quality level 0..2
  // With either limit the frames advance a fixed 1/60 s each (a reproducible run, as
  // headless); without, they follow the clock.
  std::optional<double> sim_seconds;
  std::optional<int64_t> frames;
  bool vsync = true;
  int max_fps = 60;  // 0: no cap
  int width = 1280;
  int height = 720;
};

// Opens the window, installs the renderer, audio and input sources as world services, and
// runs frames until the window is closed, the game asks to quit or a limit is reached;
// saves the screenshot if asked. Before each frame, after the device input,
// before_frame(world, elapsed, seconds) may change the frame's length or return false to
// stop before it. Returns the process exit code.
// In the browser the frames go on after RunWindowed returns (the page drives them): it then
// returns this, and the world and what before_frame uses must outlive the call.
constexpr int kFramesRunOn = -1;

int RunWindowed(engine::World& world, const WindowOptions& options,
                const std::function<bool(engine::World&, double, double&)>& before_frame);
