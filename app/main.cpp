// The seawick executable: parses the command line and runs the game.
#include <CLI/CLI.hpp>

#include <cstdio>

#include "app/app_options.hpp"
#include "engine/platform/prefs.hpp"
#include "engine/platform/wall_clock.hpp"

// An exception that escapes ends the run through std::terminate, which the crash log records
// with the replay being written, so none is caught here.
int main(int argc, char* argv[]) {  // NOLINT(bugprone-exception-escape)
  CLI::App cli{"Seawick: naval combat on open water."};
  cli.set_version_flag("--version", std::string("seawick ") + SEAWICK_VERSION);
  AppOptions options;
  std::string data_dir, content_dir, script, dump, screenshot;
  // A negative number stands for an option that was not given. After parsing, zero or more is
  // copied into options, so --frames 0 asks for zero frames while --frames -5 counts as no limit.
  int64_t frames = -1;
  double sim_seconds = -1;
  cli.add_flag("--headless", options.headless, "no window and no audio device; fixed 1/60 s frames");
  cli.add_option("--data-dir", data_dir, "where the preference store, caches and logs live");
  cli.add_option("--content", content_dir, "the authored content to load");
  cli.add_option("--seed", options.seed, "the random seed");
  cli.add_option("--scene", options.scene, "start in this scene instead of the start scene");
  cli.add_option("--script", script, "JSON file of timed input events");
  cli.add_flag("--autopilot", options.autopilot, "a bot steers and fires the player's boat in battle scenes");
  cli.add_option("--frames", frames, "stop after this many frames");
  cli.add_option("--sim-seconds", sim_seconds, "stop after this much unscaled simulated time");
  cli.add_option("--dump-state", dump, "on exit, write the game state as JSON to this file");
  cli.add_option("--screenshot", screenshot, "save the last frame as PNG");
  cli.add_option("--level", options.level, "the level of the mode to play, as the level selection would choose it")
      ->check(CLI::NonNegativeNumber);
  std::string now;
  cli.add_option("--now", now, "read the wall clock as this ISO-8601 time at start, e.g. 2027-01-05T10:00:00Z")
      ->check([](const std::string& text) {
        return engine::parse_iso8601(text) ? std::string() : "not an ISO-8601 time with a zone: " + text;
      });
  cli.add_option("--boat", options.boat, "the player boat to take into battle, as the boat selection would")
      ->check(CLI::NonNegativeNumber);
  cli.add_option("--battles", options.battles, "headless: play this many battles back to back, then print a summary")
      ->check(CLI::PositiveNumber);
  std::string record, replay;
  cli.add_option("--record", record, "write the run's version, content hash, seed and input events to this file");
  // Giving --script as well is a parse error, so a run has one source of timed events at most.
  cli.add_option("--replay", replay, "play back a file written by --record")->excludes("--script");
  std::string size = "1280x720";
  cli.add_option("--size", size, "window size as WIDTHxHEIGHT (default 1280x720)")->check([](const std::string& text) {
    int w = 0, h = 0;
    char x = 0, rest = 0;
    // The fourth conversion catches trailing text: "1280x720" fills three and passes, "1280x720p"
    // fills four and is refused. The limits match those a replay header is read with, so a size
    // accepted here can be recorded and played back.
    return std::sscanf(text.c_str(), "%d%c%d%c", &w, &x, &h, &rest) == 3 && (x == 'x' || x == 'X') && w >= 320 &&
                   h >= 240 && w <= 16384 && h <= 16384
               ? std::string()
               : "expected WIDTHxHEIGHT such as 1920x1080 (320x240 at least): " + text;
  });
  cli.add_flag("--check-content", options.check_content, "validate the authored content and exit");
  // The macro returns from main on a parse error and also after --help or --version, so the code
  // below sees only values that passed their checks.
  CLI11_PARSE(cli, argc, argv);

  // An empty path counts as not given and falls back to the default.
  options.data_dir = data_dir.empty() ? engine::default_data_directory() : std::filesystem::path(data_dir);
  options.content_dir = content_dir.empty() ? std::filesystem::path(SEAWICK_CONTENT_DIR)
                                            : std::filesystem::path(content_dir);
  options.baked_dir = SEAWICK_BAKED_DIR;
  char x = 0;
  // No result is tested: the text is either the default or has passed the check above, so both
  // numbers get filled. x only takes up the separator.
  std::sscanf(size.c_str(), "%d%c%d", &options.width, &x, &options.height);
  options.script = script;
  options.record = record;
  options.replay = replay;
  options.dump_state = dump;
  options.screenshot = screenshot;
  if (!now.empty()) options.now = engine::parse_iso8601(now);
  if (frames >= 0) options.frames = frames;
  if (sim_seconds >= 0) options.sim_seconds = sim_seconds;
  return RunGame(options);
}
