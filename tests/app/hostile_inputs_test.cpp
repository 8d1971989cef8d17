// What can be put in the data folder or the content folder or handed over as a replay, through
// the real executable: a FIFO, a device, a directory, a huge sparse file, a frame too short
// to ever end a run and header numbers beyond their fields. Each run ends within seconds (the
// timeout fails it otherwise) and says what it refused.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <functional>

#include "tests/app/run_seawick.hpp"

namespace {
namespace fs = std::filesystem;

// Every run is cut off after this long: a hang shows as the timeout's exit code.
const std::string kTimeout = "timeout -s KILL 60";

// The parent folder is made first because mkfifo does not create it, and mkfifo fails if the name
// is already taken. A plain open of a FIFO for reading blocks until a writer comes, hence the
// timeout on the runs.
void MakeFifo(const fs::path& file) {
  fs::create_directories(file.parent_path());
  ASSERT_EQ(::mkfifo(file.c_str(), 0644), 0) << file;
}

// The inner braces close the new empty file before it is resized. Growing it this way leaves a
// hole, so on a file system with sparse files the gigabytes take up almost no disk space.
void MakeSparse(const fs::path& file, uintmax_t size) {
  fs::create_directories(file.parent_path());
  { std::ofstream(file.string()); }
  fs::resize_file(file, size);
}

// `prepare` gets the path of a data folder that does not exist yet and has to create it; `message`
// is a fragment looked for in the error text.
struct DataFolderCase {
  const char* name;
  std::function<void(const fs::path& data)> prepare;
  const char* message;
};

class HostileDataFolder : public ::testing::TestWithParam<DataFolderCase> {};

TEST_P(HostileDataFolder, a_battle_runs_on_and_tells_what_it_refused) {
  TempDir dir;
  const fs::path data = dir / "data";
  GetParam().prepare(data);
  RunResult run = RunSeawick("--headless --scene CareerMode --sim-seconds 1 --data-dir " + data.string(), dir,
                             kTimeout);
  // A refused cache or settings file is not fatal: the battle plays to its end and exits 0, unlike
  // a refused replay, which exits 2.
  EXPECT_EQ(run.exit_code, 0) << run.errors;
  EXPECT_NE(run.errors.find(GetParam().message), std::string::npos) << run.errors;
}

// The navigation caches a battle looks for first: one under every name the baked meshes have.
void EachNavigationCache(const fs::path& data, const std::function<void(const fs::path&)>& make) {
  // Taking the names from the baked meshes spares the test from knowing which one the battle asks
  // for: whichever it is, the bad file stands in its place.
  for (const auto& entry : fs::directory_iterator(fs::path(SEAWICK_TEST_BAKED_DIR) / "navmesh"))
    if (entry.path().extension() == ".navmesh") make(data / "navmesh" / entry.path().filename());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HostileDataFolder,
    ::testing::Values(
        DataFolderCase{"navigation_cache_fifo", [](const fs::path& d) { EachNavigationCache(d, MakeFifo); },
                       ".navmesh is not a regular file (a FIFO)"},
        DataFolderCase{"navigation_cache_huge_sparse",
                       [](const fs::path& d) {
                         // 8 << 30 is 8 GiB, against a limit of 67108864 bytes (64 MiB). The shift
                         // is done in uintmax_t because the result does not fit a 32-bit int.
                         EachNavigationCache(d, [](const fs::path& f) { MakeSparse(f, uintmax_t(8) << 30); });
                       },
                       ".navmesh is larger than 67108864 bytes"},
        DataFolderCase{"remote_settings_device",
                       [](const fs::path& d) {
                         // The link needs its folder to exist first. Reading /dev/zero never
                         // reaches an end, and the expected message names the device behind the
                         // link, not the link itself.
                         fs::create_directories(d);
                         fs::create_symlink("/dev/zero", d / "remote_settings.json");
                       },
                       "remote_settings.json is not a regular file (a device)"},
        DataFolderCase{"remote_settings_fifo", [](const fs::path& d) { MakeFifo(d / "remote_settings.json"); },
                       "remote_settings.json is not a regular file (a FIFO)"},
        DataFolderCase{"remote_settings_directory",
                       [](const fs::path& d) { fs::create_directories(d / "remote_settings.json"); },
                       "remote_settings.json is not a regular file (a directory)"},
        DataFolderCase{"remote_settings_huge_sparse",
                       [](const fs::path& d) { MakeSparse(d / "remote_settings.json", uintmax_t(8) << 30); },
                       "remote_settings.json is larger than 65536 bytes"}),
    [](const auto& test) { return std::string(test.param.name); });

// What can stand in place of a content file that the sound library would have opened by name.
struct ContentCase {
  const char* name;
  std::function<void(const fs::path& file)> replace;
  const char* message;
};

class HostileContentFolder : public ::testing::TestWithParam<ContentCase> {};

TEST_P(HostileContentFolder, a_battle_goes_on_without_the_sound_and_says_why) {
  TempDir dir;
  const fs::path content = dir / "content";
  fs::copy(SEAWICK_TEST_CONTENT_DIR, content, fs::copy_options::recursive);
  const fs::path clip = content / "audio" / "music_loop.wav";
  // The shipped clip has to go first, since mkfifo and create_symlink both fail on an existing
  // name. Only the copy in the TempDir is changed.
  fs::remove(clip);
  GetParam().replace(clip);
  RunResult run = RunSeawick("--headless --scene CareerMode --sim-seconds 1 --content " + content.string() +
                                 " --data-dir " + (dir / "data").string(),
                             dir, kTimeout);
  EXPECT_EQ(run.exit_code, 0) << run.errors;
  EXPECT_NE(run.errors.find(clip.string() + " " + GetParam().message), std::string::npos) << run.errors;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, HostileContentFolder,
    ::testing::Values(ContentCase{"clip_fifo", MakeFifo, "is not a regular file (a FIFO)"},
                      ContentCase{"clip_device", [](const fs::path& f) { fs::create_symlink("/dev/zero", f); },
                                  "is not a regular file (a device)"},
                      ContentCase{"clip_directory", [](const fs::path& f) { fs::create_directories(f); },
                                  "is not a regular file (a directory)"},
                      ContentCase{"clip_huge_sparse", [](const fs::path& f) { MakeSparse(f, uintmax_t(8) << 30); },
                                  "is larger than 33554432 bytes"}),
    [](const auto& test) { return std::string(test.param.name); });

// A replay as this build records it, changed by `edit` (the header's JSON, the file's text).
struct ReplayCase {
  // Either edit may be null and is then skipped. The header edit runs first, so the text edit sees
  // the file with the header already written back.
  const char* name;
  std::function<void(nlohmann::json& header)> edit_header;
  std::function<void(std::string& text)> edit_text;
  const char* message;
};

// Records one short replay with the real executable, once for the whole suite, and keeps its text
// in `recorded_`. Each case edits its own copy, so cases do not affect one another and the
// recording is not repeated.
class HostileReplay : public ::testing::TestWithParam<ReplayCase> {
 protected:
  static void SetUpTestSuite() {
    recording_dir_ = new TempDir;
    const fs::path file = *recording_dir_ / "recorded.json";
    RunResult run = RunSeawick(
        "--headless --sim-seconds 0.2 --record " + file.string() + " --data-dir " + (*recording_dir_ / "data").string(),
        *recording_dir_, kTimeout);
    // A failed assertion here only leaves this function, with `recorded_` still empty; each test
    // checks for that before it takes the text apart.
    ASSERT_EQ(run.exit_code, 0) << run.errors;
    recorded_ = ReadText(file);
  }
  static void TearDownTestSuite() {
    delete recording_dir_;
    recording_dir_ = nullptr;
  }
  static inline TempDir* recording_dir_ = nullptr;
  static inline std::string recorded_;
};

TEST_P(HostileReplay, is_refused_with_a_message_naming_what_is_wrong) {
  ASSERT_FALSE(recorded_.empty());
  std::string text = recorded_;
  // The header is the second line: "[", then the header entry and a comma.
  const size_t start = text.find('\n') + 1, end = text.find('\n', start);
  // The length stops one short of the line's end to drop the trailing comma, which would make the
  // entry invalid JSON on its own.
  nlohmann::json entry = nlohmann::json::parse(text.substr(start, end - start - 1));
  if (GetParam().edit_header) GetParam().edit_header(entry["replay"]);
  // dump() without an indent writes no line breaks, so the header stays on the second line, where
  // FirstEvent expects it.
  text.replace(start, end - start, entry.dump() + ",");
  if (GetParam().edit_text) GetParam().edit_text(text);
  TempDir dir;
  const fs::path replay = dir / "hostile.json";
  WriteFile(replay, text);
  RunResult run = RunSeawick("--headless --replay " + replay.string() + " --data-dir " + (dir / "data").string(), dir,
                             kTimeout);
  EXPECT_EQ(run.exit_code, 2) << run.errors;
  EXPECT_NE(run.errors.find(GetParam().message), std::string::npos) << run.errors;
}

// Puts an event right after the header line.
std::function<void(std::string&)> FirstEvent(const std::string& event) {
  // In "[\n{h},\n]" the inner find gives 1 and the outer one 6, so the event goes in at 7, before
  // "]". It becomes entry $[1], the index the messages name. The event is captured by value
  // because the returned function outlives the argument.
  return [event](std::string& text) { text.insert(text.find('\n', text.find('\n') + 1) + 1, event + ",\n"); };
}

// Values sit just past a limit or far beyond it: the seed is exactly 2^64, one more than the
// largest allowed, and the endless header has over 300000 characters against 262144. The last
// argument turns `name` into the test's name, so names must be unique and use only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, HostileReplay,
    ::testing::Values(
        ReplayCase{
            "tiny_step", nullptr, FirstEvent(R"({"at": 0, "step": 1e-300})"),
            "$[1].step: expected a frame length in seconds, from 0.0001 (at most 10000 frames a simulated second)"},
        ReplayCase{"event_ages_away", nullptr, FirstEvent(R"({"at": 1e300, "quit": true})"),
                   "$[1].at: expected a number of seconds from 0 to 1e+06"},
        ReplayCase{"start_time_1e300", [](nlohmann::json& h) { h["now"] = 1e300; }, nullptr,
                   "damaged replay header: $.replay.now: expected a whole number"},
        ReplayCase{"start_time_before_1970", [](nlohmann::json& h) { h["now"] = -5; }, nullptr,
                   "damaged replay header: $.replay.now: expected a whole number from 0 to 253402300799, not -5"},
        ReplayCase{"seed_2_to_the_64", [](nlohmann::json& h) { h["seed"] = 18446744073709551616.0; }, nullptr,
                   "damaged replay header: $.replay.seed: expected a whole number from 0 to 18446744073709551615"},
        ReplayCase{"window_3e95_wide",
                   [](nlohmann::json& h) {
                     // The braces make a JSON array of width and height; only the width is bad, so
                     // the message must point at size[0].
                     h["size"] = {3.3e95, 720};
                   },
                   nullptr, "damaged replay header: $.replay.size[0]: expected a whole number"},
        ReplayCase{"window_too_tall",
                   [](nlohmann::json& h) {
                     h["size"] = {1280, 100000};
                   },
                   nullptr,
                   "damaged replay header: $.replay.size[1]: expected a whole number from 240 to 16384, not 100000"},
        ReplayCase{"level_beyond_int", [](nlohmann::json& h) { h["level"] = 1e12; }, nullptr,
                   "damaged replay header: $.replay.level: expected a whole number"},
        ReplayCase{"pref_beyond_float", [](nlohmann::json& h) { h["prefs"]["floats"]["MusicVolume"] = 1e300; }, nullptr,
                   "damaged replay header: $.replay.prefs.floats.MusicVolume: expected a number from"},
        ReplayCase{"header_line_without_end", nullptr,
                   [](std::string& text) { text = "[\n{\"replay\": \"" + std::string(300000, 'x'); },
                   "damaged replay header: longer than 262144 bytes"}),
    [](const auto& test) { return std::string(test.param.name); });

// What stands in place of a replay file.
TEST(HostileReplayFile, a_fifo_device_directory_or_huge_file_is_refused_at_once) {
  TempDir dir;
  MakeFifo(dir / "fifo.json");
  fs::create_directories(dir / "folder.json");
  // 16 GiB, against a limit of 8388608 bytes (8 MiB).
  MakeSparse(dir / "huge.json", uintmax_t(16) << 30);
  const std::pair<fs::path, std::string> cases[] = {
      {dir / "fifo.json", "is not a regular file (a FIFO)"},
      {"/dev/zero", "is not a regular file (a device)"},
      {dir / "folder.json", "is not a regular file (a directory)"},
      {dir / "huge.json", "is larger than 8388608 bytes"},
  };
  for (const auto& [file, message] : cases) {
    RunResult run = RunSeawick("--headless --replay " + file.string() + " --data-dir " + (dir / "data").string(), dir,
                               kTimeout);
    // A replay is asked for on the command line, so the game cannot go on without it and exits 2,
    // as it does for other bad arguments.
    EXPECT_EQ(run.exit_code, 2) << file << run.errors;
    EXPECT_NE(run.errors.find(file.string() + " " + message), std::string::npos) << run.errors;
  }
}

}  // namespace
