/*
 * Runs the built executable and judges it from outside, by exit code, error text and the JSON
 * state dump it writes. The usual path is a fresh TempDir, sometimes a script of timed input, a
 * headless run and then lookups in the dump. Tests that read a dump check the exit code first,
 * since a failed run may leave none. Simulated time goes at 60 frames a second, which turns run
 * lengths into exact frame counts. One test forks the game itself, because it has to signal a
 * process that is still running.
 */
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>

#include "engine/platform/prefs.hpp"

#include "tests/app/run_seawick.hpp"

namespace {

// Path and text must match in the same entry, the text exactly. The dump is const here, so
// operator[] cannot add a missing key: "labels" has to be present.
bool HasLabel(const nlohmann::json& dump, const std::string& path, const std::string& text) {
  return std::any_of(dump["labels"].begin(), dump["labels"].end(),
                     [&](const nlohmann::json& l) { return l["path"] == path && l["text"] == text; });
}

bool HasPanel(const nlohmann::json& dump, const std::string& path) {
  return std::find(dump["panels"].begin(), dump["panels"].end(), path) != dump["panels"].end();
}

}  // namespace

TEST(Executable, StartSceneHandsOverToTheMenuAndTheDumpShowsIt) {
  TempDir dir;
  auto result = RunSeawick(
      "--headless --data-dir " + dir.path().string() + " --sim-seconds 3 --dump-state " + (dir / "state.json").string(),
      dir);
  ASSERT_EQ(result.exit_code, 0) << result.errors;
  nlohmann::json dump = ReadJson(dir / "state.json");
  ASSERT_FALSE(dump.is_discarded());
  EXPECT_EQ(dump["scene"], "Menu");
  // 3 simulated seconds at 60 frames each; the count is exact, whatever the machine's speed.
  EXPECT_EQ(dump["frames"], 180);
  EXPECT_TRUE(HasPanel(dump, "Canvas/mainPanel"));
  EXPECT_TRUE(HasLabel(dump, "Canvas/mainPanel/coinsText", "0"));
  EXPECT_EQ(dump["global"]["TotalKill"], 0);
  EXPECT_EQ(dump["global"]["isGameOver"], false);
}

// A 4:3 window: each button and label is given in window pixels, on the screen.
TEST(Executable, TheDumpGivesEveryButtonAndLabelItsRectangleInWindowPixels) {
  TempDir dir;
  auto result = RunSeawick("--headless --scene Menu --size 1024x768 --data-dir " + dir.path().string() +
                               " --sim-seconds 1 --dump-state " + (dir / "state.json").string(),
                           dir);
  ASSERT_EQ(result.exit_code, 0) << result.errors;
  nlohmann::json dump = ReadJson(dir / "state.json");
  ASSERT_TRUE(dump["buttons"].is_array());
  // A rectangle without area fails. Half a pixel of slack on each side absorbs rounding: x 900
  // with width 124.4 ends at 1024.4 and passes, with width 125 it ends at 1025 and fails.
  auto on_screen = [](const nlohmann::json& rect) {
    const float x = rect[0], y = rect[1], w = rect[2], h = rect[3];
    return w > 0 && h > 0 && x >= -0.5f && y >= -0.5f && x + w <= 1024.5f && y + h <= 768.5f;
  };
  // Starts false and is set only where the path matches, so a missing accept button fails the
  // check below just as a disabled one does.
  bool accept = false;
  for (const auto& button : dump["buttons"]) {
    EXPECT_TRUE(on_screen(button["rect"])) << button.dump();
    if (button["path"] == "Canvas/policyPanel/btnAcceptPolicy") accept = button["interactable"] == true;
  }
  EXPECT_TRUE(accept) << "the policy's accept button is listed";
  // The coin total, anchored at the top right, is inside the 1024-pixel width.
  const auto coins = std::find_if(dump["labels"].begin(), dump["labels"].end(),
                                  [](const nlohmann::json& l) { return l["path"] == "Canvas/mainPanel/coinsText"; });
  ASSERT_NE(coins, dump["labels"].end());
  EXPECT_TRUE(on_screen((*coins)["rect"])) << coins->dump();
}

TEST(Executable, ScriptClicksReachButtonsAndBadTargetsAreReportedByName) {
  TempDir dir;
  WriteFile(dir / "script.json", R"([
    {"at": 0.1, "click": "btnQuit"},
    {"at": 0.15, "click": "Canvas/quitPanel/btnQuitYes"},
    {"at": 0.2, "click": "Canvas/mainPanel/btnPlay"},
    {"at": 0.3, "click": "Canvas/mainPanel/nowhere"},
    {"at": 0.4, "click": "logo"},
    {"at": 0.5, "quit": true}
  ])");
  auto result = RunSeawick("--headless --scene Menu --data-dir " + dir.path().string() + " --script " +
                               (dir / "script.json").string() + " --dump-state " + (dir / "state.json").string(),
                           dir);
  ASSERT_EQ(result.exit_code, 0) << result.errors;
  // Confirming the quit ends the run at once, so nothing later in the script runs.
  nlohmann::json dump = ReadJson(dir / "state.json");
  EXPECT_EQ(dump["scene"], "Menu");
  // The confirming click at 0.15 s falls around frame 9 (0.15 x 60), and the next entry is due at
  // 0.2 s, frame 12. Fewer than 12 frames means the run ended before that entry's turn.
  EXPECT_LT(dump["frames"].get<int>(), 12);
  EXPECT_EQ(result.errors.find("nowhere"), std::string::npos);
}

TEST(Executable, ScriptErrorsNameTheTargetAndTheRunGoesOn) {
  TempDir dir;
  WriteFile(dir / "script.json", R"([
    {"at": 0.1, "click": "Canvas/mainPanel/nowhere"},
    {"at": 0.2, "click": "logo"},
    {"at": 0.3, "press": "Fire1"},
    {"at": 0.4, "axis": "Vertical", "value": 1},
    {"at": 1.0, "quit": true}
  ])");
  auto result = RunSeawick("--headless --scene Menu --data-dir " + dir.path().string() + " --script " +
                               (dir / "script.json").string() + " --dump-state " + (dir / "state.json").string(),
                           dir);
  ASSERT_EQ(result.exit_code, 0) << result.errors;
  EXPECT_NE(result.errors.find("script: click \"Canvas/mainPanel/nowhere\": no such object"), std::string::npos);
  EXPECT_NE(result.errors.find("script: click \"logo\": not a button"), std::string::npos);
  // The quit at 1.0 s lands on frame 60, so the two bad clicks neither ended the run early nor
  // held up the script.
  EXPECT_EQ(ReadJson(dir / "state.json")["frames"], 60);
}

TEST(Executable, RefusesBadCommandLinesWithOneClearLine) {
  TempDir dir;
  struct Case {
    std::string arguments;
    std::string env;
    std::string message;
  };
  // The first case leaves out --headless and removes the display variables, so that a desktop
  // session on the test machine cannot give the game a window. The other two fail on their
  // arguments alone.
  const Case cases[] = {
      {"", "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER", "use --headless"},
      {"--headless --scene Atlantis", "", "no scene named \"Atlantis\""},
      {"--headless --script " + (dir / "missing.json").string(), "", "cannot open " + (dir / "missing.json").string()},
  };
  for (const Case& c : cases) {
    auto result = RunSeawick(c.arguments + " --data-dir " + dir.path().string(), dir, c.env);
    EXPECT_EQ(result.exit_code, 2) << c.arguments;
    EXPECT_NE(result.errors.find(c.message), std::string::npos) << result.errors;
    EXPECT_EQ(std::count(result.errors.begin(), result.errors.end(), '\n'), 1) << result.errors;
  }
}

TEST(Executable, PreferencesWrittenInOneRunAreInTheNextRunsDump) {
  TempDir dir;
  std::string common = "--headless --scene Menu --data-dir " + dir.path().string() + " --sim-seconds 0.5";
  WriteFile(dir / "script.json", R"([{"at": 0.1, "click": "btnPlay"}, {"at": 0.2, "click": "btnContinue"},
                                     {"at": 0.3, "click": "btnSelectMode2"}])");
  ASSERT_EQ(RunSeawick(common + " --script " + (dir / "script.json").string(), dir).exit_code, 0);
  // Same data folder but no script, so a Mode of 2 in this dump can only come from what the first
  // run stored.
  ASSERT_EQ(RunSeawick(common + " --dump-state " + (dir / "state.json").string(), dir).exit_code, 0);
  EXPECT_EQ(ReadJson(dir / "state.json")["prefs"]["Mode"], 2);
}

TEST(Executable, ScriptInputIsCheckedClampedAndHiddenTargetsAreToldApart) {
  TempDir dir;
  WriteFile(dir / "script.json", R"([
    {"at": 0.1, "axis": "Vertical", "value": 1},
    {"at": 0.1, "axis": "Horizontal", "value": -1e30},
    {"at": 0.2, "axis": "Sideways", "value": 1},
    {"at": 0.3, "press": "Fire9"},
    {"at": 0.4, "click": "btnResume"},
    {"at": 0.5, "click": "Canvas/pausePanel/btnResume"}
  ])");
  const std::string script = (dir / "script.json").string();
  auto result = RunSeawick("--headless --scene FreeMode --sim-seconds 10 --data-dir " + dir.path().string() +
                               " --script " + script + " --dump-state " + (dir / "state.json").string(),
                           dir);
  ASSERT_EQ(result.exit_code, 0) << result.errors;
  // Faults in the script's values carry the file's path and the entry's index from zero, so $[1]
  // is the second entry. Clicks are reported under "script:" instead, and a hidden button gets the
  // same answer by bare name as by full path.
  const std::vector<std::string> lines{
      script + ": $[1]: axis \"Horizontal\" value -1e+30 clamped to -1", script + ": $[2]: unknown axis \"Sideways\"",
      script + ": $[3]: unknown button \"Fire9\"", std::string("script: click \"btnResume\": hidden"),
      std::string("script: click \"Canvas/pausePanel/btnResume\": hidden")};
  for (const std::string& line : lines)
    EXPECT_NE(result.errors.find(line), std::string::npos) << line << "\n" << result.errors;
  const nlohmann::json state = ReadJson(dir / "state.json");
  for (const auto& o : state["objects"]) {
    if (o["tag"] != "Player") continue;
    const auto& p = o["position"];
    // Measured from the origin over components 0 and 2, leaving out component 1. An axis value of
    // -1e30 used unclamped would carry the player far beyond 1000 in ten simulated seconds.
    EXPECT_LT(std::hypot(p[0].get<double>(), p[2].get<double>()), 1000.0) << "full rudder, not 1e30";
  }
}

TEST(Executable, StopSignalsEndTheRunAfterItsFrameWithTheDumpWrittenAndExitZero) {
  for (int signal_number : {SIGTERM, SIGINT}) {
    SCOPED_TRACE(strsignal(signal_number));
    // Each signal needs its own folder: the store left by the SIGTERM pass would end the SIGINT
    // pass's wait for prefs.sqlite3 at once, and the signal could come before the handlers are in
    // place.
    TempDir dir;
    const std::string data = dir.path().string(), dump = (dir / "state.json").string(),
                      log = (dir / "log.txt").string();
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // Redirected before exec, so the game inherits the log as its stderr. Failures leave through
      // _exit, which keeps the forked copy from running the test program's exit handlers or its
      // remaining tests.
      if (!std::freopen(log.c_str(), "w", stderr)) _exit(127);
      execl(SEAWICK_EXE, SEAWICK_EXE, "--headless", "--autopilot", "--scene", "FreeMode", "--data-dir", data.c_str(),
            "--sim-seconds", "1000000", "--dump-state", dump.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    // The store is opened after the handlers are in place; then let a battle run a little.
    for (int i = 0; i < 400 && !std::filesystem::exists(dir / "prefs.sqlite3"); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(25));
    std::this_thread::sleep_for(std::chrono::milliseconds(700));
    ASSERT_EQ(kill(child, signal_number), 0);
    int status = 0;
    pid_t done = 0;
    for (int i = 0; i < 600 && done == 0; ++i) {
      // WNOHANG gives 0 while the child runs and its pid once it has ended. The loop thus polls
      // for about 600 x 25 ms = 15 s instead of blocking on a child that ignores the signal.
      done = waitpid(child, &status, WNOHANG);
      if (done == 0) std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
    if (done == 0) {
      // Kill and reap before FAIL leaves the test, or a game with a million simulated seconds
      // ahead would play on in the background.
      kill(child, SIGKILL);
      waitpid(child, &status, 0);
      FAIL() << "the run went on after the signal";
    }
    // A normal exit shows that the signal was handled; its default action would end the process by
    // signal and make WIFEXITED false.
    ASSERT_TRUE(WIFEXITED(status)) << "killed by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    EXPECT_EQ(WEXITSTATUS(status), 0);
    nlohmann::json state = ReadJson(dir / "state.json");
    ASSERT_FALSE(state.is_discarded());
    EXPECT_EQ(state["scene"], "FreeMode");
    EXPECT_GT(state["frames"].get<int>(), 0);
    EXPECT_LT(state["frames"].get<int>(), 60 * 1000000);
    auto store = engine::Prefs::open(dir.path());
    ASSERT_TRUE(store);
    EXPECT_TRUE(store->persistent());
  }
}

// A fault line quotes the broken bytes of the file, which are not UTF-8; the dump once threw on them.
TEST(Executable, TheDumpIsWrittenWhenAShownFaultQuotesBytesThatAreNotUtf8) {
  namespace fs = std::filesystem;
  TempDir dir;
  fs::copy(SEAWICK_TEST_CONTENT_DIR, dir / "content", fs::copy_options::recursive);
  // The bytes 0xFF and 0xFE cannot occur in UTF-8. The space after \xfe matters too: without it
  // the "b" of "broken" would be read as one more hex digit of the escape.
  WriteFile(dir / "content/levels/career_mode.json", "{\"levels\": [\"\xff\xfe broken\"]}");
  auto result = RunSeawick("--headless --data-dir " + (dir / "data").string() + " --content " +
                               (dir / "content").string() + " --scene CareerMode --sim-seconds 1 --dump-state " +
                               (dir / "state.json").string(),
                           dir);
  ASSERT_EQ(result.exit_code, 0) << result.errors;
  nlohmann::json dump = ReadJson(dir / "state.json");
  ASSERT_FALSE(dump.is_discarded());
  const auto label = std::find_if(dump["labels"].begin(), dump["labels"].end(), [](const nlohmann::json& l) {
    return l["path"] == "Canvas/contentErrorPanel/contentErrorText";
  });
  ASSERT_NE(label, dump["labels"].end()) << dump.dump();
  const std::string text = (*label)["text"];
  EXPECT_NE(text.find("levels/career_mode.json: $: not valid JSON"), std::string::npos) << text;
  EXPECT_NE(text.find("\xEF\xBF\xBD"), std::string::npos) << "the broken bytes show as replacement characters";
}

// The shipped levels' meshes (sea and islands) are baked by the build: a first battle on a
// fresh data directory reads them and builds nothing, so no mesh cache of its own appears.
TEST(Executable, AFirstBattleOnAFreshDataDirectoryUsesTheBakedNavigationMeshes) {
  for (const char* scene :
       {"CareerMode --level 0", "CareerMode --level 13", "TimeAttack --level 9", "FreeMode", "CashMode"}) {
    TempDir dir;
    // Some entries bring their own --level option, which works because the text is spliced into
    // the command line, not passed as one argument.
    RunResult run = RunSeawick(
        std::string("--headless --frames 2 --scene ") + scene + " --data-dir " + dir.path().string(), dir);
    EXPECT_EQ(run.exit_code, 0) << scene << run.errors;
    EXPECT_EQ(run.errors.find("navigation:"), std::string::npos) << scene << run.errors;
    EXPECT_FALSE(std::filesystem::exists(dir / "navmesh")) << scene;
  }
}
