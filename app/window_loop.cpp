#include "app/window_loop.hpp"

#include <SDL2/SDL.h>

#include <cstdio>

#include "app/frame_loop.hpp"
#include "engine/audio/audio.hpp"
#include "engine/core/core.hpp"
#include "engine/input/input.hpp"
#include "engine/render/render.hpp"
#include "engine/ui/ui.hpp"

namespace {

// Used whenever a time or frame limit is set, so the step does not depend on how fast the machine
// runs.
constexpr double kFixedFrame = 1.0 / 60.0;
constexpr double kLongestFrame = 0.1;  // a stall (window drag, debugger) counts as this much

struct Devices {
  explicit Devices(const engine::InputBindings& bindings) : keyboard(bindings), gamepad(bindings) {}
  engine::KeyboardSource keyboard;
  engine::GamepadSource gamepad;
  std::optional<engine::TiltSource> tilt;
};

struct FrameState {
  std::unique_ptr<engine::render::Window> window;
  Devices devices;
  std::function<bool(engine::World&, double, double&)> before_frame;
  double elapsed;
  uint64_t last;
};

engine::Vec2 to_reference(const engine::World& world, SDL_Window* window, int x, int y) {
  int w = 1, h = 1;
  SDL_GetWindowSize(window, &w, &h);
  return {float(x) / float(std::max(w, 1)) * engine::ui::canvas_size(world).x,
          float(y) / float(std::max(h, 1)) * engine::ui::canvas_size(world).y};
}

// Returns false when the window was closed.
bool pump_events(engine::World& world, SDL_Window* window, Devices& devices) {
  auto& input = world.installed<engine::Input>("input");
  auto& pointers = engine::Pointers::of(world);
  SDL_Event event;
  bool open = true;
  while (SDL_PollEvent(&event)) {
    switch (event.type) {
      case SDL_QUIT: open = false; break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        // Touches also arrive as fingers; their mouse copies are skipped.
        if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT) break;
        if (event.type == SDL_MOUSEBUTTONDOWN)
          pointers.down(engine::Pointers::kMouse, to_reference(world, window, event.button.x, event.button.y));
        else
          pointers.up(engine::Pointers::kMouse, to_reference(world, window, event.button.x, event.button.y));
        break;
      case SDL_MOUSEMOTION:
        if (event.motion.which != SDL_TOUCH_MOUSEID && (event.motion.state & SDL_BUTTON_LMASK))
          pointers.move(engine::Pointers::kMouse, to_reference(world, window, event.motion.x, event.motion.y));
        break;
      case SDL_MOUSEWHEEL: {
        int x = 0, y = 0;
        SDL_GetMouseState(&x, &y);
        pointers.wheel(to_reference(world, window, x, y), float(event.wheel.x - event.wheel.y) * 60.0f);
        break;
      }
      case SDL_FINGERDOWN:
      case SDL_FINGERMOTION:
      case SDL_FINGERUP: {
        const engine::Vec2 at{event.tfinger.x * engine::ui::canvas_size(world).x,
                              event.tfinger.y * engine::ui::canvas_size(world).y};
        const int64_t id = int64_t(event.tfinger.fingerId);
        if (event.type == SDL_FINGERDOWN) pointers.down(id, at);
        if (event.type == SDL_FINGERMOTION) pointers.move(id, at);
        if (event.type == SDL_FINGERUP) pointers.up(id, at);
        break;
      }
      default:
        if (devices.keyboard.handle(event, input)) break;
        if (devices.gamepad.handle(event, input)) break;
        if (devices.tilt) devices.tilt->handle(event);
        break;
    }
  }
  // Both sources are asked every frame, so a request of one is never left pending.
  const bool keyboard_pause = devices.keyboard.take_pause_request();
  const bool gamepad_pause = devices.gamepad.take_pause_request();
  if (keyboard_pause || gamepad_pause) engine::click_first_visible(world, {"btnPause", "btnResume"});
  // In battle the arrows and the pad steer; elsewhere they move the UI focus.
  const bool battle_controls = world.find_component<engine::TouchControls>() != nullptr;
  for (auto direction : {devices.keyboard.take_navigation(), devices.gamepad.take_navigation()})
    if (direction && !battle_controls) engine::move_focus(world, *direction);
  const bool keyboard_submit = devices.keyboard.take_submit();
  const bool gamepad_submit = devices.gamepad.take_submit();
  if ((keyboard_submit || gamepad_submit) && !battle_controls) engine::activate_focus(world);
  return open;
}

}  // namespace

int RunWindowed(engine::World& world, const WindowOptions& options,
                const std::function<bool(engine::World&, double, double&)>& before_frame) {
  // Video stays up, and the GL driver loaded, until the process ends: unloading Mesa's
  // driver between windows costs a reload and strands its globals.
  constexpr Uint32 kSubsystems = SDL_INIT_GAMECONTROLLER | SDL_INIT_SENSOR;
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_GAMECONTROLLER) != 0) {
    std::fprintf(stderr, "seawick: cannot start SDL: %s\n", SDL_GetError());
    return 2;
  }
  const bool sensors = SDL_InitSubSystem(SDL_INIT_SENSOR) == 0;
  static const bool gl_library_kept = SDL_GL_LoadLibrary(nullptr) == 0;
  (void)gl_library_kept;
  int code = 0;
  {
    std::string error;
    engine::render::WindowConfig config;
    config.width = options.width;
    config.height = options.height;
    config.vsync = options.vsync;
    config.max_fps = options.max_fps;
    auto window = engine::render::Window::open(config, error);
    std::unique_ptr<engine::render::Renderer> renderer;
    if (window) renderer = engine::render::create_gl_renderer(*window, options.quality, error);
    if (!renderer) {
      std::fprintf(stderr, "seawick: %s\n", error.c_str());
      window.reset();
      SDL_QuitSubSystem(kSubsystems);
      return 2;
    }
    engine::ui::set_canvas_for_window(world, window->width(), window->height());
    renderer->keep_last_frame(!options.screenshot_path.empty());
    renderer->set_frame_rate_cap(options.max_fps);
    world.set_service<engine::render::Renderer>(std::move(renderer));

    if (!world.service<engine::audio::Audio>()) {
      if (auto audio = engine::audio::Audio::open({}, error)) {
        if (auto* paths = world.service<engine::AppPaths>()) audio->set_clip_folder(paths->content_dir / "audio");
        world.set_service(std::move(audio));
      } else {
        engine::log_warning("Audio: " + error);
      }
    }
    auto& tilt = world.installed<engine::Tilt>("tilt sensor");
    // What the frames use, on the heap: in the browser the frames run on after this returns.
    // Built in place: the gamepad source owns its open controllers and is not copied.
    std::unique_ptr<FrameState> run(new FrameState{std::move(window),
                                                   Devices(world.installed<engine::InputBindings>("input bindings")),
                                                   before_frame, 0.0, SDL_GetPerformanceCounter()});
    if (sensors) run->devices.tilt.emplace(tilt);

    const bool fixed = options.sim_seconds || options.frames;
    auto* control = world.service<engine::AppControl>();
    const uint64_t frequency = SDL_GetPerformanceFrequency();
    FrameState& state = *run;
    // One frame; false once the run is over.
    auto frame = [&world, &state, options, fixed, control, frequency]() {
      auto& shown = *state.window;
      if (options.frames && world.time().frame_count >= *options.frames) return false;
      if (options.sim_seconds && state.elapsed + 1e-9 >= *options.sim_seconds) return false;
      if (!pump_events(world, shown.handle(), state.devices)) return false;
      if (control && control->quit_requested()) return false;
      const uint64_t now = SDL_GetPerformanceCounter();
      double dt = fixed ? kFixedFrame : std::min(kLongestFrame, double(now - state.last) / double(frequency));
      state.last = now;
      if (state.before_frame && !state.before_frame(world, state.elapsed, dt)) return false;
      world.step(dt);
      state.elapsed += dt;
      shown.swap();
      if (!fixed) {
        // The settings may change the cap between frames.
        if (auto* drawing = world.service<engine::render::Renderer>()) shown.set_max_fps(drawing->frame_rate_cap());
        shown.limit_frame_rate();
      }
      return !(control && control->quit_requested());
    };
    if (!RunFrames(world, *state.window, frame)) {
      // The page's frames own it now, for as long as the page lives.
      // NOLINTBEGIN(clang-analyzer-cplusplus.NewDeleteLeaks)
      (void)run.release();
      return kFramesRunOn;
      // NOLINTEND(clang-analyzer-cplusplus.NewDeleteLeaks)
    }
    window = std::move(run->window);
    run.reset();
    if (!options.screenshot_path.empty()) {
      if (!world.service<engine::render::Renderer>()->save_screenshot(options.screenshot_path, error)) {
        std::fprintf(stderr, "seawick: screenshot: %s\n", error.c_str());
        code = 2;
      }
    }
    // The GL objects go with the context: drop the renderer before the window.
    world.set_service<engine::render::Renderer>(std::make_unique<engine::render::NullRenderer>());
    window.reset();
  }
  // Audio stays open: it is a world service and closes itself with the world.
  SDL_QuitSubSystem(kSubsystems);
  return code;
}
