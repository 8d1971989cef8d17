#pragma once
// Recording a run and playing one back. A replay is a script (app/script_player.hpp) whose
// first entry carries what the run started from:
//   {"at": 0, "replay": {"version": V, "content_hash": H, "seed": N, "scene": NAME,
//                        "level": N or null, "autopilot": BOOL, "boat": N or null,
//                        "now": SECONDS SINCE 1970 or null, "offline": BOOL or null,
//                        "prefs": {"ints": {KEY: N}, "floats": {KEY: X}}}}
// followed by every input given to the world between frames (axes, button taps, holds and
// releases, fingers, the mouse wheel, clicks, the tilt sensor's readings), the frame length
// whenever it changes, the wall clock whenever it drifts from the run's own (in a window),
// and a final quit.
// The same binary and content, started from the same store, play it to the same state.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/script_player.hpp"
#include "engine/core/world.hpp"
#include "engine/platform/prefs.hpp"

struct ReplayHeader {
  std::string version;
  std::string content_hash;
  uint64_t seed = 1;
  std::string scene;
  std::optional<int32_t> level;
  bool autopilot = false;
  std::optional<int32_t> boat;
  std::optional<int64_t> now;      // the wall clock at start, seconds since 1970
  std::optional<bool> offline;     // offline play (unknown in replays older than the field)
  int width = 1280, height = 720;  // the window's size, which shapes the canvas and where touches land
  std::vector<engine::Prefs::Entry> prefs;
};

// A replay file is read up to this size; its header line up to the smaller one.
inline constexpr size_t kMaxReplayBytes = size_t(8) << 20;
inline constexpr size_t kMaxReplayHeaderBytes = size_t(256) << 10;

// A digest of every file under content_dir (names and bytes), to tell content apart.
std::string ContentHash(const std::filesystem::path& content_dir);

// The header of a replay file; nullopt (with the reason in `error`, naming the field) when
// the file is not one or a field is out of range.
std::optional<ReplayHeader> ReadReplayHeader(const std::filesystem::path& file, std::string& error);
std::optional<ReplayHeader> ParseReplayHeader(std::string_view text, const std::string& source, std::string& error);

// The replay's events as a script. A file cut short by a crash plays up to its last event.
std::optional<ScriptPlayer> LoadReplay(const std::filesystem::path& file, std::string& error);
std::optional<ScriptPlayer> ParseReplay(std::string text, const std::string& source, std::string& error);

// Why the replay cannot run on this version and content, or empty when it can.
std::string ReplayMismatch(const ReplayHeader& header, const std::string& version, const std::string& content_hash);

// Writes the run's input as a replay while it runs. Input given during a frame (by the
// game's own components) is not input from outside and is not recorded. Each file is
// written as the run goes, so a crash leaves everything up to its last frame.
class ReplayRecorder : public engine::System {
 public:
  ReplayRecorder(engine::World& world, const ReplayHeader& header);
  ~ReplayRecorder() override;

  // Starts writing `file`: the header and every event so far, then the rest as it comes;
  // the previous file, if any, is closed complete. False (with `error`) when it cannot be
  // written.
  bool start_file(const std::filesystem::path& file, std::string& error);
  // Before each frame: the frame starts at `elapsed` and lasts `seconds`.
  void frame(double elapsed, double seconds);
  // Ends the recording at the frame that did not run.
  void finish();
  // The run reads the system's wall clock, kept within two seconds of it: each frame the
  // clock has drifted that far from the run's own time is recorded and the run set to it, as its replay
  // will be. Without this the run's clock only runs with the world's time.
  void follow_system_clock() { follow_system_clock_ = true; }
  // During a frame: the game saw a ping answer in this frame.
  void ping_finished(int32_t ms);
  const std::filesystem::path& file() const { return file_; }

  // In a window every battle gets a file of its own in this folder (the newest kept).
  void record_battles_into(const std::filesystem::path& folder, size_t keep);
  void scene_loaded(engine::World& world) override;

 private:
  void follow_clock();
  void add(std::string event_text);
  void write(const std::string& text);
  void close_file();

  engine::World& world_;
  std::string header_text_;
  std::vector<std::string> events_;
  double now_ = 0.0;               // start of the coming frame
  double frame_start_ = 0.0;       // start of the frame running or last run
  std::optional<double> seconds_;  // length of the last frame
  std::optional<float> tilt_;      // the last tilt reading written
  bool follow_system_clock_ = false;
  std::filesystem::path file_;
  std::FILE* out_ = nullptr;
  std::filesystem::path battle_folder_;
  size_t battles_kept_ = 0;
  int battles_ = 0;
};
