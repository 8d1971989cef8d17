#pragma once
// Launches of the real executable on the menu scene, one data directory across launches.
#include <algorithm>
#include <string>

#include "tests/app/run_seawick.hpp"

struct MenuLaunch {
  nlohmann::json dump;
  std::string errors;

  bool panel(const std::string& path) const {
    return std::find(dump["panels"].begin(), dump["panels"].end(), path) != dump["panels"].end();
  }
  std::string label(const std::string& path) const {
    for (const auto& l : dump["labels"])
      if (l["path"] == path) return l["text"];
    return "<not shown>";
  }
  int pref(const std::string& key) const { return dump["prefs"].value(key, 0); }
  // Whether a shown panel's path ends so ("btnSelectLevel13/lock").
  bool panel_ending(const std::string& tail) const {
    for (const auto& p : dump["panels"]) {
      const std::string path = p.get<std::string>();
      if (path.size() >= tail.size() && path.compare(path.size() - tail.size(), tail.size(), tail) == 0) return true;
    }
    return false;
  }
  // Whether a shown label sits under an object of that name (a button's caption, say).
  bool shows_label_under(const std::string& name) const {
    for (const auto& l : dump["labels"])
      if (l["path"].get<std::string>().find("/" + name + "/") != std::string::npos) return true;
    return false;
  }
};

// Runs the menu with the clock at `now` and the given script events (a JSON list's items).
inline MenuLaunch LaunchMenu(const TempDir& dir, const std::string& now, const std::string& events,
                             double seconds = 1.0) {
  WriteFile(dir / "script.json", "[" + events + "]");
  std::string args = "--headless --scene Menu --data-dir " + dir.path().string() + " --script " +
                     (dir / "script.json").string() + " --sim-seconds " + std::to_string(seconds) + " --dump-state " +
                     (dir / "state.json").string();
  if (!now.empty()) args += " --now " + now;
  RunResult run = RunSeawick(args, dir);
  MenuLaunch launch{ReadJson(dir / "state.json"), run.errors};
  if (run.exit_code != 0) launch.errors += "\nexit code " + std::to_string(run.exit_code);
  return launch;
}
