// Builds the world with its services and scenes, then runs it headless or in a window.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <iostream>

#include "app/app_options.hpp"
#include "app/battle_series.hpp"
#include "app/crash_log.hpp"
#include "app/replay.hpp"
#include "app/replay_pings.hpp"
#include "app/scene_catalog.hpp"
#include "app/script_player.hpp"
#include "app/state_dump.hpp"
#include "app/stop_signal.hpp"
#include "app/window_loop.hpp"
#include "engine/audio/audio.hpp"
#include "engine/core/core.hpp"
#include "engine/input/input.hpp"
#include "engine/platform/network_pacing.hpp"
#include "engine/platform/network_services.hpp"
#include "engine/platform/platform_services.hpp"
#include "engine/platform/platform_settings.hpp"
#include "engine/platform/prefs.hpp"
#include "engine/platform/wall_clock.hpp"
#include "engine/render/render.hpp"
#include "engine/ui/ui.hpp"
#include "game/ads/placement/advertising.hpp"
#include "game/autopilot/autopilot.hpp"
#include "game/content/input_bindings.hpp"
#include "game/content/ui_art.hpp"
#include "game/scenes/content_check.hpp"
#include "game/scenes/game_systems.hpp"
#include "game/state/global_constant.hpp"
#include "game/state/modes.hpp"
#include "game/state/pref_keys.hpp"
#include "game/state/progress_warning.hpp"
#include "game/state/stored_values.hpp"

namespace {

constexpr double kHeadlessFrame = 1.0 / 60.0;
constexpr double kDefaultHeadlessSeconds = 60.0;
constexpr size_t kReplaysKept = 20;

bool HasDisplay() {
#if defined(__EMSCRIPTEN__)
  return true;  // the page's canvas
#endif
  auto set = [](const char* name) {
    const char* value = std::getenv(name);
    return value && *value;
  };
  // SDL falls back to an offscreen driver silently; only an explicit driver counts.
  return set("DISPLAY") || set("WAYLAND_DISPLAY") || set("SDL_VIDEODRIVER");
}

bool ReachedLimit(const AppOptions& options, const engine::World& world, double elapsed) {
  if (options.frames && world.time().frame_count >= *options.frames) return true;
  if (options.sim_seconds) return elapsed + 1e-9 >= *options.sim_seconds;
  if (!options.frames && !options.battles) return elapsed + 1e-9 >= kDefaultHeadlessSeconds;
  return false;
}

// The length of the coming frame: a replay's own, else the fixed headless frame.
double FrameSeconds(const std::optional<ScriptPlayer>& script, double fallback) {
  return script ? script->frame_seconds().value_or(fallback) : fallback;
}

int RunHeadless(engine::World& world, const AppOptions& options, std::optional<ScriptPlayer>& script,
                ReplayRecorder* recorder) {
  auto& control = *world.service<engine::AppControl>();
  std::optional<BattleSeries> series;
  if (options.battles) series.emplace(*options.battles);
  double elapsed = 0.0;
  for (;;) {
    // A replay ends with its own quit (or, cut short by a crash, with its last event).
    if (options.replay.empty() && ReachedLimit(options, world, elapsed)) break;
    if (series && !series->before_frame(world, elapsed)) break;
    if (script && !script->apply_until(world, elapsed)) break;
    if (!options.replay.empty() && script && script->finished()) break;
    if (control.quit_requested()) break;
    const double seconds = FrameSeconds(script, kHeadlessFrame);
    if (recorder) recorder->frame(elapsed, seconds);
    world.step(seconds);
    elapsed += seconds;
    if (control.quit_requested() || StopRequested()) break;
  }
  if (series) std::printf("%s\n", series->summary().c_str());
  return 0;
}

// Everything the game's scenes rely on, before the first scene is built, in one order:
// systems run their frame phases in the order they are installed here, so input is
// sampled first, the autopilot then plays on it, the game's systems follow
// (InstallGameSystems) and the renderer draws last. Nothing is created on first use: a
// service missing here stops the program with its name. A store that cannot be written
// leaves progress in memory and tells the player; false (after one error line) only when
// no store can be had at all.
bool InstallServices(engine::World& world, const AppOptions& options, const ReplayHeader* replay) {
  world.emplace_service<engine::AppPaths>(engine::AppPaths{options.content_dir, options.data_dir, options.baked_dir});
  world.emplace_service<engine::AppControl>();
  world.emplace_service<engine::Input>();
  std::vector<std::string> binding_faults;
  world.emplace_service<engine::InputBindings>(ReadInputBindings(options.content_dir, binding_faults));
  for (const std::string& fault : binding_faults) engine::log_warning(fault);
  if (options.autopilot) InstallAutopilot(world);
  // A replay plays on the store as it was recorded, in memory: it never touches progress.
  std::unique_ptr<engine::Prefs> prefs = replay ? engine::Prefs::open_in_memory(replay->prefs)
                                                : engine::Prefs::open(options.data_dir);
  if (!prefs) {
    std::fprintf(stderr, "seawick: the preference store in %s cannot be opened\n", options.data_dir.c_str());
    return false;
  }
  const bool problem_free = prefs->problem().empty();
  // A replay is as online or offline as its recording was, whatever this machine's setting.
  if (replay && replay->offline) {
    engine::PlatformSettings settings = engine::load_platform_settings(options.content_dir);
    if (!*replay->offline && (settings.network_offline || engine::offline_by_environment()))
      engine::log_info("replay: recorded with the network on, so it plays with the network on");
    settings.network_offline = *replay->offline;
    world.emplace_service<engine::PlatformSettings>(std::move(settings));
  }
  world.set_service(std::move(prefs));
  if (options.now) world.emplace_service<engine::WallClock>(*options.now, world.time());
  // Headless frames outrun the network: pings and downloads answer on the run's own clock,
  // so a seed gives one run with the network on as with it off.
  if (options.headless) world.emplace_service<engine::NetworkPacing>();
  engine::install_platform_services(world);
  engine::install_network_services(world);
  InstallGameSystems(world);
  if (options.headless) InstallUiArt(world, UiArtDecode::NamesOnly);  // nothing draws the menus' pictures
  if (!problem_free) ShowProgressNotSaved(world);
  // Sound and the renderer's settings exist before the first scene; a window replaces the
  // null renderer with the OpenGL one.
  std::string error;
  // Headless opens no device: no audio thread to start, nor to wait for at exit.
  engine::audio::AudioConfig sound;
  sound.device = !options.headless;
  auto audio = engine::audio::Audio::open(sound, error);
  if (audio) {
    audio->set_clip_folder(options.content_dir / "audio");
    world.set_service(std::move(audio));
  } else {
    engine::log_warning("Audio: " + error);
  }
  world.set_service<engine::render::Renderer>(std::make_unique<engine::render::NullRenderer>());
  InstallAdvertising(world, options.width, options.height);
  return true;
}

// --level: what the level selection does before it loads a battle: the chosen level (the
// scene's mode is stored for every battle scene). False (after one error line) when the
// scene has no numbered levels.
bool SelectLevel(engine::World& world, const std::string& scene, int32_t level) {
  const Mode* mode = ModeOfScene(scene);
  if (!mode || !mode->has_levels) {
    std::fprintf(stderr, "seawick: --level needs --scene CareerMode or --scene TimeAttack\n");
    return false;
  }
  auto* prefs = world.service<engine::Prefs>();
  prefs->set_int(pref_keys::CurrentLevel, level);
  GlobalConstant::selectedLevel = level;
  return true;
}

}  // namespace

namespace {

// What a run holds while its frames go on. Natively that ends inside RunGame; in the browser
// the page drives the frames after RunGame has returned, so the run is kept for the page's life.
struct GameRun {
  AppOptions options;
  std::optional<ScriptPlayer> script;
  std::optional<ReplayHeader> replay;
  std::unique_ptr<engine::World> world;
  ReplayRecorder* recorder = nullptr;
};

}  // namespace

int RunGame(const AppOptions& given) {
  auto run = std::make_unique<GameRun>();
  run->options = given;
  AppOptions& options = run->options;
  if (options.check_content) {
    int faults = CheckContent(options.content_dir, std::cerr, std::cerr);
    if (faults > 0) std::fprintf(stderr, "seawick: %d content fault%s\n", faults, faults == 1 ? "" : "s");
    return faults > 0 ? 1 : 0;
  }
  if (options.battles && !options.headless) {
    std::fprintf(stderr, "seawick: --battles needs --headless\n");
    return 2;
  }
  if (!options.headless && !HasDisplay()) {
    std::fprintf(stderr, "seawick: no display found (DISPLAY is not set); use --headless to run without a window\n");
    return 2;
  }
  std::optional<ScriptPlayer>& script = run->script;
  std::optional<ReplayHeader>& replay = run->replay;
  if (!options.replay.empty()) {
    std::string error;
    replay = ReadReplayHeader(options.replay, error);
    if (replay) error = ReplayMismatch(*replay, SEAWICK_VERSION, ContentHash(options.content_dir));
    if (!replay || !error.empty()) {
      std::fprintf(stderr, "seawick: %s: %s\n", options.replay.c_str(), error.c_str());
      return 2;
    }
    script = LoadReplay(options.replay, error);
    if (!script) {
      std::fprintf(stderr, "seawick: %s\n", error.c_str());
      return 2;
    }
    options.seed = replay->seed;
    options.scene = replay->scene;
    options.level = replay->level;
    options.autopilot = replay->autopilot;
    options.boat = replay->boat;
    options.now = replay->now;
    options.width = replay->width;
    options.height = replay->height;
  } else if (!options.script.empty()) {
    std::string error;
    script = ScriptPlayer::load(options.script, error);
    if (!script) {
      std::fprintf(stderr, "seawick: %s\n", error.c_str());
      return 2;
    }
  }

  // Without --now a run starts its clock from the system's; a window keeps it with the
  // system's as it goes, and the recording notes both, so that a replay reads the same times.
  const bool follow_system_clock = !options.now && options.replay.empty() && !options.headless;
  if (!options.now && options.replay.empty()) options.now = engine::WallClock().now();

  InstallStopSignals();
  InstallCrashLog(options.data_dir);
  run->world = std::make_unique<engine::World>(engine::WorldConfig{.seed = options.seed});
  engine::World& world = *run->world;
  if (!InstallServices(world, options, replay ? &*replay : nullptr)) return 2;
  // The ping answers when the network does: a recording notes when, a replay answers then.
  const bool recording = options.replay.empty() && (!options.record.empty() || !options.headless);
  if (replay)
    InstallReplayedPings(world);
  else if (recording)
    InstallRecordedPings(world, [&world](int32_t ms) {
      if (auto* recorder = world.service<ReplayRecorder>()) recorder->ping_finished(ms);
    });
  RegisterScenes(world);

  std::string start = options.scene.empty() ? std::string(kStartScene) : options.scene;
  if (!world.has_scene(start)) {
    std::fprintf(stderr, "seawick: no scene named \"%s\"\n", start.c_str());
    return 2;
  }
  if (options.level && !SelectLevel(world, start, *options.level)) return 2;
  StoreModeOfScene(world, start);
  if (options.boat) {
    world.service<engine::Prefs>()->set_int(pref_keys::CurrentVehicle, *options.boat);
    GlobalConstant::seletedPlayer = *options.boat;
  }
  // The store as this run found it, before the first scene writes anything.
  ReplayHeader header{SEAWICK_VERSION,
                      "",
                      options.seed,
                      start,
                      options.level,
                      options.autopilot,
                      options.boat,
                      options.now,
                      world.service<engine::PlatformSettings>()->network_offline,
                      options.width,
                      options.height,
                      world.service<engine::Prefs>()->entries()};
  engine::ui::set_canvas_for_window(world, options.width, options.height);
  world.load_scene(start);
  StartAdvertising(world);

  // A window records every battle; --record records the whole run. A replay records nothing.
  ReplayRecorder*& recorder = run->recorder;
  if (recording) {
    header.content_hash = ContentHash(options.content_dir);
    world.emplace_service<engine::ui::ClickListener>();
    recorder = &world.set_service(std::make_unique<ReplayRecorder>(world, header));
    if (follow_system_clock) recorder->follow_system_clock();
    std::string error;
    if (!options.record.empty() && !recorder->start_file(options.record, error)) {
      std::fprintf(stderr, "seawick: %s\n", error.c_str());
      return 2;
    }
    if (!options.headless) {
      recorder->record_battles_into(options.data_dir / "replays", kReplaysKept);
      recorder->scene_loaded(world);
    }
  }

  int code = 0;
  if (options.headless) {
    code = RunHeadless(world, options, script, recorder);
  } else {
    WindowOptions window;
    window.width = options.width;
    window.height = options.height;
    window.screenshot_path = options.screenshot.string();
    window.sim_seconds = options.sim_seconds;
    window.frames = options.frames;
    // "QualityLevel" is stored as 1..3; the renderer's levels are 0..2.
    window.quality = StoredChoice(*world.service<engine::Prefs>(), pref_keys::QualityLevel,
                                  pref_keys::kQualityLevelDefault, 1, 3) -
                     1;
    window.max_fps = pref_keys::ValidFrameRateCap(
        world.service<engine::Prefs>()->get_int(pref_keys::FrameRateCap, pref_keys::kFrameRateCapDefault));
    code = RunWindowed(world, window, [&](engine::World& w, double elapsed, double& seconds) {
      if (script && !script->apply_until(w, elapsed)) return false;
      if (!options.replay.empty() && script->finished()) return false;
      seconds = FrameSeconds(script, seconds);
      if (recorder) recorder->frame(elapsed, seconds);
      // A stop signal ends the run after this frame.
      if (StopRequested())
        if (auto* control = w.service<engine::AppControl>()) control->quit();
      return true;
    });
    if (code == kFramesRunOn) {
      (void)run.release();  // the page's frames use it from now on
      return 0;
    }
  }
  if (recorder) recorder->finish();
  if (!options.dump_state.empty() && !WriteStateDump(world, options.dump_state)) {
    std::fprintf(stderr, "seawick: cannot write %s\n", options.dump_state.c_str());
    return 2;
  }
  return code;
}
