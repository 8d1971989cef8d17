// Recording a run and playing it back: the same state at the end, headless or in a
// window, whatever the clock says when it is played; a replay of other
// content refused; a crash names the replay in the log, and that replay runs up to the crash.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <cmath>
#include <thread>

#include "app/replay.hpp"
#include "engine/core/world.hpp"
#include "engine/input/input.hpp"
#include "engine/platform/prefs.hpp"
#include "engine/platform/wall_clock.hpp"
#include "tests/app/run_seawick.hpp"

// POSIX leaves it to the program to declare environ. The crash test passes it to posix_spawn so
// that the game inherits this process's environment.
extern char** environ;

namespace {
namespace fs = std::filesystem;

// Through the briefing (clicks past its end are refused harmlessly), then throttle, rudder, guns, a pause, a missile, a
// held trigger and a finger on the touch stick.
constexpr const char* kBattleScript = R"([
  {"at": 0.3, "click": "btnNextObjective"}, {"at": 0.45, "click": "btnNextObjective"},
  {"at": 0.6, "click": "btnNextObjective"}, {"at": 0.75, "click": "btnNextObjective"},
  {"at": 0.9, "axis": "Vertical", "value": 1}, {"at": 1.2, "axis": "Horizontal", "value": -0.5},
  {"at": 1.5, "press": "Fire1"}, {"at": 2.0, "click": "btnPause"}, {"at": 2.6, "click": "btnResume"},
  {"at": 3.0, "press": "Fire2"}, {"at": 3.3, "axis": "Horizontal", "value": 0.25},
  {"at": 3.35, "axis": "Horizontal", "value": -1, "source": "keyboard"}, {"at": 3.4, "hold": "Fire1"}, {"at": 3.7, "release": "Fire1"},
  {"at": 3.5, "pointer": "down", "id": 1, "x": 200, "y": 600}, {"at": 3.6, "pointer": "move", "id": 1, "x": 230, "y": 570},
  {"at": 3.8, "pointer": "up", "id": 1, "x": 230, "y": 570}])";

// Records one scripted battle before each test, leaving the replay and the final state in the
// temporary directory. A test then plays it back through PlayBack and compares the dumps as text.
class Replay : public ::testing::Test {
 protected:
  void SetUp() override {
    WriteFile(dir / "script.json", kBattleScript);
    RunResult run = RunSeawick("--headless --scene CareerMode --sim-seconds 4 --data-dir " + (dir / "data").string() +
                                   " --script " + (dir / "script.json").string() + " --record " + replay.string() +
                                   " --dump-state " + (dir / "recorded.json").string(),
                               dir);
    // A fatal failure in SetUp keeps the test body from running, so the tests can take it that the
    // recording succeeded.
    ASSERT_EQ(run.exit_code, 0) << run.errors;
  }
  // Plays the replay on a data directory of its own; "" when it failed.
  std::string PlayBack(const std::string& env, const std::string& extra = "") {
    const fs::path dump = dir / "replayed.json";
    // The dump of an earlier playback is removed first. Without this, a second playback that wrote
    // nothing would be compared using the first one's file and seem to match.
    fs::remove(dump);
    RunResult run = RunSeawick("--replay " + replay.string() + " --data-dir " + (dir / "other").string() +
                                   " --dump-state " + dump.string() + " " + extra,
                               dir, env);
    last_errors = run.errors;
    return run.exit_code == 0 ? ReadText(dump) : "";
  }

  TempDir dir;
  // Initialised from dir, so it has to stay declared after it: members are initialised in the
  // order of their declaration.
  fs::path replay = dir / "battle.replay.json";
  std::string last_errors;
};

TEST_F(Replay, a_recorded_battle_plays_back_to_the_same_state_headless_and_in_a_window) {
  const std::string text = ReadText(replay);
  for (const char* recorded :
       {"\"replay\":", "\"content_hash\":", "\"seed\":1", "\"axis\":\"Vertical\"", "\"press\":\"Fire1\"",
        "\"hold\":\"Fire1\"", "\"release\":\"Fire1\"", "\"pointer\":\"move\"", "\"source\":\"keyboard\"", "btnPause",
        "btnResume", "\"step\":", "\"quit\":true"})
    EXPECT_NE(text.find(recorded), std::string::npos) << recorded;
  const std::string recorded = ReadText(dir / "recorded.json");
  ASSERT_NE(recorded.find("\"CareerMode\""), std::string::npos);
  EXPECT_EQ(PlayBack("", "--headless"), recorded) << last_errors;
  EXPECT_EQ(PlayBack("SDL_VIDEODRIVER=offscreen"), recorded) << last_errors;
  // The replay played on a store of its own: the player's store is not touched twice.
  EXPECT_FALSE(fs::exists(dir / "other" / "prefs.sqlite3"));
}

TEST_F(Replay, a_replay_of_other_content_says_so_and_does_not_run) {
  const fs::path content = dir / "content";
  fs::copy(SEAWICK_TEST_CONTENT_DIR, content, fs::copy_options::recursive);
  // One added note is enough, even though no level refers to it: the content no longer matches
  // what the replay was recorded with.
  std::ofstream(content / "levels" / "extra.txt") << "a designer's note\n";
  EXPECT_EQ(PlayBack("", "--headless --content " + content.string()), "");
  EXPECT_NE(last_errors.find("recorded by seawick"), std::string::npos) << last_errors;
  EXPECT_NE(last_errors.find("only plays on the version and content it was recorded with"), std::string::npos);
  // PlayBack removed any older dump, so finding none here means that the refused replay wrote no
  // state.
  EXPECT_FALSE(fs::exists(dir / "replayed.json"));
}

// The tilt sensor and the mouse wheel are input the game reads too. With tilt steering on, a
// battle steered by the sensor replays to the same state; without its readings the boat
// would sail elsewhere.
// A wide phone's canvas puts the touch stick elsewhere: the replay takes the recorded size.
TEST(ReplayShape, a_run_recorded_at_another_window_size_replays_at_that_size) {
  TempDir dir;
  WriteFile(dir / "script.json", kBattleScript);
  const fs::path replay = dir / "wide.replay.json";
  RunResult run = RunSeawick("--headless --scene CareerMode --sim-seconds 4 --size 1560x720 --data-dir " +
                                 (dir / "data").string() + " --script " + (dir / "script.json").string() +
                                 " --record " + replay.string() + " --dump-state " + (dir / "recorded.json").string(),
                             dir);
  ASSERT_EQ(run.exit_code, 0) << run.errors;
  EXPECT_NE(ReadText(replay).find("\"size\":[1560,720]"), std::string::npos);
  run = RunSeawick("--headless --replay " + replay.string() + " --data-dir " + (dir / "other").string() +
                       " --dump-state " + (dir / "replayed.json").string(),
                   dir);
  ASSERT_EQ(run.exit_code, 0) << run.errors;
  EXPECT_EQ(ReadText(dir / "replayed.json"), ReadText(dir / "recorded.json"));
}

TEST(ReplayDevices, tilt_readings_and_the_mouse_wheel_are_recorded_and_replayed) {
  TempDir dir;
  // The battle with the given tilt readings in it.
  auto script = [](const std::string& readings) {
    return R"([{"at": 0, "tilt": 0},
      {"at": 0.3, "click": "btnNextObjective"}, {"at": 0.45, "click": "btnNextObjective"},
      {"at": 0.6, "click": "btnNextObjective"}, {"at": 0.75, "click": "btnNextObjective"},
      {"at": 0.9, "axis": "Vertical", "value": 1}, )" +
           readings + R"({"at": 3.0, "wheel": 120, "x": 640, "y": 300}])";
  };
  // Records the script on a store of its own with tilt steering; the dump, "" on failure.
  auto record = [&](const std::string& name, const std::string& text) {
    engine::Prefs::open(dir / name)->set_int("Controls", 1);
    WriteFile(dir / (name + ".script.json"), text);
    RunResult run = RunSeawick("--headless --scene CareerMode --sim-seconds 4 --data-dir " + (dir / name).string() +
                                   " --script " + (dir / (name + ".script.json")).string() + " --record " +
                                   (dir / (name + ".replay.json")).string() + " --dump-state " +
                                   (dir / (name + ".json")).string(),
                               dir);
    EXPECT_EQ(run.exit_code, 0) << run.errors;
    return ReadText(dir / (name + ".json"));
  };
  const std::string tilted = record("tilted", script(R"({"at": 1.0, "tilt": 0.9}, {"at": 2.5, "tilt": -0.7}, )"));
  ASSERT_NE(tilted, "");
  ASSERT_NE(tilted, record("level", script(""))) << "the tilt steers the boat";

  const std::string text = ReadText(dir / "tilted.replay.json");
  for (const char* recorded :
       {R"("tilt":0.0)", R"("tilt":0.899)", R"("tilt":-0.699)", R"("wheel":120.0,"x":640.0,"y":300.0)"})
    EXPECT_NE(text.find(recorded), std::string::npos) << recorded;
  RunResult replayed = RunSeawick("--headless --replay " + (dir / "tilted.replay.json").string() + " --data-dir " +
                                      (dir / "other").string() + " --dump-state " + (dir / "replayed.json").string(),
                                  dir);
  ASSERT_EQ(replayed.exit_code, 0) << replayed.errors;
  EXPECT_EQ(ReadText(dir / "replayed.json"), tilted);
}

TEST(ReplayCrash, a_crash_logs_the_replay_which_then_runs_up_to_the_crash) {
  TempDir dir;
  const fs::path replay = dir / "run.json";
  std::string exe = SEAWICK_EXE, data = (dir / "data").string(), record = replay.string();
  std::vector<char*> argv;
  std::vector<std::string> args = {exe,      "--headless", "--scene", "CareerMode", "--autopilot", "--sim-seconds",
                                   "100000", "--data-dir", data,      "--record",   record};
  argv.reserve(args.size() + 1);
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t pid = -1;
  ASSERT_EQ(posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ), 0);
  posix_spawn_file_actions_destroy(&actions);
  // Well into the battle, then an abort such as a failed assertion raises.
  for (int i = 0; i < 200 && ReadText(replay).find("\"step\"") == std::string::npos; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  std::this_thread::sleep_for(std::chrono::seconds(2));
  kill(pid, SIGABRT);
  int status = 0;
  waitpid(pid, &status, 0);
  ASSERT_TRUE(WIFSIGNALED(status));
  EXPECT_EQ(WTERMSIG(status), SIGABRT);

  const std::string log = ReadText(dir / "data" / "logs" / "seawick.log");
  EXPECT_NE(log.find("seawick crashed (ABRT); replay: " + replay.string()), std::string::npos) << log;
  RunResult run = RunSeawick("--headless --replay " + replay.string() + " --data-dir " + (dir / "other").string() +
                                 " --dump-state " + (dir / "dump.json").string(),
                             dir);
  ASSERT_EQ(run.exit_code, 0) << run.errors;
  // The crash ended the file with the end of the frame it came in.
  const std::string text = ReadText(replay);
  const size_t quit = text.rfind("{\"at\":");
  ASSERT_NE(text.find("\"quit\":true", quit), std::string::npos) << text.substr(quit);
  const double crashed_at = std::stod(text.substr(quit + 6));
  EXPECT_GT(crashed_at, 0.1);
  EXPECT_EQ(ReadJson(dir / "dump.json")["frames"].get<int64_t>(), std::llround(crashed_at * 60))
      << "the replay runs every frame up to the crash";
}

TEST(ReplayWindow, a_windowed_battle_is_recorded_and_the_newest_twenty_replays_kept) {
  TempDir dir;
  const fs::path replays = dir / "data" / "replays";
  fs::create_directories(replays);
  for (int i = 0; i < 25; ++i)
    WriteFile(replays / ("20000101-000000-1-" + std::to_string(100 + i) + "-CareerMode.json"), "[]");
  RunResult run = RunSeawick("--scene CareerMode --frames 30 --data-dir " + (dir / "data").string() + " --dump-state " +
                                 (dir / "recorded.json").string(),
                             dir, "SDL_VIDEODRIVER=offscreen");
  ASSERT_EQ(run.exit_code, 0) << run.errors;
  std::vector<fs::path> kept;
  for (const auto& entry : fs::directory_iterator(replays)) kept.push_back(entry.path());
  std::sort(kept.begin(), kept.end());
  ASSERT_EQ(kept.size(), 20u);
  EXPECT_EQ(kept.front().filename(), "20000101-000000-1-106-CareerMode.json") << "the oldest went first";
  RunResult replayed = RunSeawick("--headless --replay " + kept.back().string() + " --data-dir " +
                                      (dir / "other").string() + " --dump-state " + (dir / "replayed.json").string(),
                                  dir);
  ASSERT_EQ(replayed.exit_code, 0) << replayed.errors;
  EXPECT_EQ(ReadText(dir / "replayed.json"), ReadText(dir / "recorded.json"));
}

// Records a headless menu run on a fresh store (the daily prize claimed, then Play), without
// --now unless given; the dump, "" on failure.
std::string RecordMenuRun(const TempDir& dir, const fs::path& replay) {
  WriteFile(dir / "menu.json", R"([{"at": 0.5, "click": "btnClaimPrize"}, {"at": 1.0, "click": "btnPlay"},
                                   {"at": 2.0, "click": "btnContinue"}])");
  RunResult run = RunSeawick("--headless --scene Menu --sim-seconds 4 --data-dir " + (dir / "data").string() +
                                 " --script " + (dir / "menu.json").string() + " --record " + replay.string() +
                                 " --dump-state " + (dir / "recorded.json").string(),
                             dir);
  EXPECT_EQ(run.exit_code, 0) << run.errors;
  return ReadText(dir / "recorded.json");
}

std::string PlayBackIn(const TempDir& dir, const fs::path& replay) {
  const fs::path dump = dir / "replayed.json";
  fs::remove(dump);
  fs::remove_all(dir / "other");
  RunResult run = RunSeawick("--headless --replay " + replay.string() + " --data-dir " + (dir / "other").string() +
                                 " --dump-state " + dump.string(),
                             dir);
  EXPECT_EQ(run.exit_code, 0) << run.errors;
  return ReadText(dump);
}

// A run without --now starts its clock from the system's and the recording notes it, so the
// daily prize's claim reads the same second when the replay is played later.
TEST(ReplayClock, a_run_without_now_replays_with_the_clock_it_was_recorded_at) {
  TempDir dir;
  const fs::path replay = dir / "menu.replay.json";
  const int64_t before = engine::WallClock().now();
  const std::string recorded = RecordMenuRun(dir, replay);
  ASSERT_NE(recorded.find("DailyPrizeClaimSecond"), std::string::npos) << "the prize was claimed";
  const nlohmann::json header = ReadJson(replay)[0]["replay"];
  ASSERT_TRUE(header["now"].is_number_integer()) << header;
  EXPECT_GE(header["now"].get<int64_t>(), before);
  EXPECT_LE(header["now"].get<int64_t>(), before + 30);
  // A second later the system's clock reads another second of the day.
  std::this_thread::sleep_for(std::chrono::milliseconds(1100));
  EXPECT_EQ(PlayBackIn(dir, replay), recorded);
}

// In a window the run's clock is kept with the system's: a drift of two seconds or more (a
// machine asleep) sets it and is recorded, and the replay sets its clock there too.
TEST(ReplayClock, a_windowed_run_records_the_clock_when_it_drifts_and_the_replay_follows) {
  TempDir dir;
  engine::World world;
  world.emplace_service<engine::Input>();
  world.emplace_service<engine::Pointers>();
  const int64_t system = engine::WallClock().now();
  auto& clock = world.emplace_service<engine::WallClock>(system - 3600, world.time());
  ReplayHeader header;
  ReplayRecorder recorder(world, header);
  recorder.follow_system_clock();
  std::string error;
  ASSERT_TRUE(recorder.start_file(dir / "clock.json", error)) << error;
  recorder.frame(0.0, 1.0 / 60);
  EXPECT_LE(std::llabs(clock.now() - system), 2) << "set to the system's clock";
  recorder.frame(1.0 / 60, 1.0 / 60);
  recorder.finish();
  const std::string text = ReadText(dir / "clock.json");
  const size_t at = text.find("\"clock\":");
  ASSERT_NE(at, std::string::npos) << text;
  EXPECT_EQ(text.find("\"clock\":", at + 1), std::string::npos) << "recorded once, while it drifted";

  std::optional<ScriptPlayer> replayed = ParseReplay(text, "clock.json", error);
  ASSERT_TRUE(replayed) << error;
  engine::World other;
  auto& replayed_clock = other.emplace_service<engine::WallClock>(system - 3600, other.time());
  replayed->apply_until(other, 0.0);
  EXPECT_EQ(replayed_clock.now(), clock.now());
}

}  // namespace
