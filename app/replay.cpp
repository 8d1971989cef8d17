/*
 * Writes a run's input as a JSON array, header first and one entry per line, and turns such text
 * back into a header and a ScriptPlayer. ReplayRecorder listens for input, pointer events and
 * clicks, stamps them with the time the latest frame() call set, and keeps them all in memory, so
 * a file started midway still holds everything since the recorder was made. While a file is open
 * the crash log shares its descriptor, so buffered text is flushed before each frame. Reading
 * takes the header from its own line and parses the events separately.
 */
#include "app/replay.hpp"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <nlohmann/json.hpp>

#include "app/crash_log.hpp"
#include "engine/core/log.hpp"
#include "engine/data/json_reader.hpp"
#include "engine/input/input.hpp"
#include "engine/platform/wall_clock.hpp"
#include "engine/ui/ui.hpp"
#include "game/state/modes.hpp"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// The window sizes a run can be recorded at; the canvas and touches are laid out for them.
constexpr int64_t kMinWindowWidth = 320, kMinWindowHeight = 240, kMaxWindowSide = 16384;

// FNV-1a, 64 bits: enough to tell one set of content files from another.
struct Fnv1a {
  uint64_t value = 1469598103934665603ull;
  void add(const char* data, size_t size) {
    for (size_t i = 0; i < size; ++i) {
      // The cast keeps bytes above 127 from being sign-extended where char is signed, which would
      // change the hash from one platform to another.
      value ^= uint8_t(data[i]);
      value *= 1099511628211ull;
    }
  }
};

std::string Hex(uint64_t value) {
  // Sixteen digits and the terminator; padding keeps the length fixed, so 255 gives
  // 00000000000000ff.
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value));
  return text;
}

// Optional fields without a value are written as null, which ReadHeaderFields treats like a
// missing key. Preferences are split by type so that reading restores each with the type it had.
json HeaderJson(const ReplayHeader& h) {
  json ints = json::object(), floats = json::object();
  for (const auto& e : h.prefs) {
    if (e.is_float)
      floats[e.key] = e.float_value;
    else
      ints[e.key] = e.int_value;
  }
  return {{"version", h.version},
          {"content_hash", h.content_hash},
          {"seed", h.seed},
          {"scene", h.scene},
          {"level", h.level ? json(*h.level) : json(nullptr)},
          {"autopilot", h.autopilot},
          {"boat", h.boat ? json(*h.boat) : json(nullptr)},
          {"now", h.now ? json(*h.now) : json(nullptr)},
          {"offline", h.offline ? json(*h.offline) : json(nullptr)},
          {"size", {h.width, h.height}},
          {"prefs", {{"ints", ints}, {"floats", floats}}}};
}

// Takes the body by value because it adds the time to it. An indent of -1 keeps the entry on one
// line, which ParseReplayHeader relies on, and the replace handler substitutes invalid UTF-8 in a
// name instead of throwing in the middle of a run.
std::string EventText(double at, json body) {
  body["at"] = at;
  return body.dump(-1, ' ', false, json::error_handler_t::replace);
}

// Every field of the header, each range-checked before it is converted; false after the
// first fault (in the reader's list, naming the field).
bool ReadHeaderFields(const json& h, engine::data::JsonReader& reader, ReplayHeader& out) {
  const std::string at = "replay";
  using engine::data::join_path;
  // A missing or null key succeeds and leaves the value empty; only a key that is present but
  // wrong fails.
  auto optional_int = [&](const char* key, std::optional<int32_t>& value, engine::data::IntRange range) {
    if (!h.contains(key) || h[key].is_null()) return true;
    int32_t number = 0;
    if (!reader.read(h, at, key, number, range)) return false;
    value = number;
    return true;
  };
  if (!reader.read(h, at, "version", out.version) || !reader.read(h, at, "content_hash", out.content_hash))
    return false;
  const json* seed = reader.field(h, at, "seed");
  if (!seed) return false;
  // The seed may use all 64 bits, so it is not read through a signed integer: 18446744073709551615
  // is accepted, while -1 and 1.5 are refused.
  if (!seed->is_number_unsigned() && !(seed->is_number_integer() && seed->get<int64_t>() >= 0)) {
    reader.fault(join_path(at, "seed"), "expected a whole number from 0 to " + std::to_string(UINT64_MAX));
    return false;
  }
  out.seed = seed->get<uint64_t>();
  if (!reader.read(h, at, "scene", out.scene)) return false;
  if (!optional_int("level", out.level, {0, INT32_MAX}) || !optional_int("boat", out.boat, {0, INT32_MAX}))
    return false;
  if (h.contains("autopilot") && !reader.read(h, at, "autopilot", out.autopilot)) return false;
  if (h.contains("now") && !h["now"].is_null()) {
    int64_t now = 0;
    if (!reader.read(h, at, "now", now, {0, engine::kLatestWallClockSecond})) return false;
    out.now = now;
  }
  if (h.contains("offline") && !h["offline"].is_null()) {
    bool offline = false;
    if (!reader.read(h, at, "offline", offline)) return false;
    out.offline = offline;
  }
  // Without a size the header keeps its default width and height.
  if (h.contains("size")) {
    const json& size = h["size"];
    const std::string path = join_path(at, "size");
    if (!size.is_array() || size.size() != 2) {
      reader.fault(path, "expected the window's [width, height]");
      return false;
    }
    // Read as 64-bit numbers so that the range check comes before the narrowing to int.
    int64_t width = 0, height = 0;
    if (!reader.integer(size[0], engine::data::index_path(path, 0), width, {kMinWindowWidth, kMaxWindowSide}) ||
        !reader.integer(size[1], engine::data::index_path(path, 1), height, {kMinWindowHeight, kMaxWindowSide}))
      return false;
    out.width = int(width);
    out.height = int(height);
  }
  const json* prefs = reader.object(h, at, "prefs");
  const std::string prefs_path = join_path(at, "prefs");
  const json* ints = prefs ? reader.object(*prefs, prefs_path, "ints") : nullptr;
  const json* floats = prefs ? reader.object(*prefs, prefs_path, "floats") : nullptr;
  // Unlike the optional fields above, both groups must be there, though either may be empty.
  if (!ints || !floats) return false;
  for (const auto& [key, value] : ints->items()) {
    int64_t number = 0;
    if (!reader.integer(value, join_path(join_path(prefs_path, "ints"), key), number, {INT32_MIN, INT32_MAX}))
      return false;
    out.prefs.push_back({key, false, int32_t(number), 0.0f});
  }
  for (const auto& [key, value] : floats->items()) {
    double number = 0.0;
    if (!reader.number(value, join_path(join_path(prefs_path, "floats"), key), number, engine::data::kFloatRange))
      return false;
    out.prefs.push_back({key, true, 0, float(number)});
  }
  return true;
}

// Local time with fixed-width fields, largest unit first, so that sorting the text sorts by time:
// 20270105-100000 comes before 20270105-100001.
std::string Stamp() {
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &tm);
  return text;
}

}  // namespace

std::string ContentHash(const fs::path& content_dir) {
  std::vector<fs::path> files;
  std::error_code ec;
  for (auto it = fs::recursive_directory_iterator(content_dir, ec); !ec && it != fs::recursive_directory_iterator();
       it.increment(ec))
    if (it->is_regular_file(ec)) files.push_back(it->path());
  // Directory iteration has no specified order; unsorted, the same content could hash differently
  // on two machines.
  std::sort(files.begin(), files.end());
  Fnv1a hash;
  std::vector<char> buffer(1 << 16);
  for (const fs::path& file : files) {
    const std::string name = fs::relative(file, content_dir, ec).generic_string();
    // The extra byte is the name's terminator, which marks where the name ends: file "ab" holding
    // "c" and file "a" holding "bc" would otherwise feed the same bytes.
    hash.add(name.data(), name.size() + 1);
    std::ifstream in(file, std::ios::binary);
    // The last read usually fails at the end of the file but still delivers bytes. A file of 70000
    // bytes gives 65536, then 4464 with a failed read, then 0, which ends the loop.
    while (in.read(buffer.data(), std::streamsize(buffer.size())) || in.gcount() > 0)
      hash.add(buffer.data(), size_t(in.gcount()));
  }
  return "fnv1a64:" + Hex(hash.value);
}

// Looks only at the start of the text, so the header can be read even when a crash cut the events
// short. The view spans the bracket, its line end and the longest header allowed.
std::optional<ReplayHeader> ParseReplayHeader(std::string_view text, const std::string& source, std::string& error) {
  // The header is written on a line of its own, right after the opening bracket.
  const std::string_view head = text.substr(0, kMaxReplayHeaderBytes + 2);
  const size_t open_end = head.find('\n');
  const size_t line_end = open_end == std::string_view::npos ? open_end : head.find('\n', open_end + 1);
  // The first line must be exactly the bracket, as start_file writes it; the same JSON laid out
  // differently is refused.
  if (open_end == std::string_view::npos || head.substr(0, open_end) != "[") {
    error = source + ": cannot be read as a replay";
    return std::nullopt;
  }
  // Without a second line end, either the text stops after its header, which is fine, or the
  // header runs past the view, which the text's size reveals.
  if (line_end == std::string_view::npos && text.size() > open_end + 1 + kMaxReplayHeaderBytes) {
    error = source + ": damaged replay header: longer than " + std::to_string(kMaxReplayHeaderBytes) + " bytes";
    return std::nullopt;
  }
  std::string_view line = head.substr(open_end + 1,
                                      line_end == std::string_view::npos ? line_end : line_end - open_end - 1);
  // The comma that leads to the first event sits on the header's line and would make it invalid
  // JSON on its own.
  if (!line.empty() && line.back() == ',') line.remove_suffix(1);
  std::vector<std::string> faults;
  engine::data::JsonReader reader("damaged replay header", faults);
  auto entry = reader.parse_text(line, {.max_bytes = kMaxReplayHeaderBytes, .max_depth = 8});
  if (!entry || !entry->is_object() || !entry->contains("replay") || !(*entry)["replay"].is_object()) {
    error = source + ": not a replay (its first entry has no \"replay\" header)";
    return std::nullopt;
  }
  ReplayHeader header;
  // Every false return in ReadHeaderFields has to follow a recorded fault, because front() on an
  // empty list is undefined.
  if (!ReadHeaderFields((*entry)["replay"], reader, header)) {
    // The first fault is the one to mend first; the reader's line names the field.
    error = source + ": " + faults.front();
    return std::nullopt;
  }
  return header;
}

std::optional<ReplayHeader> ReadReplayHeader(const fs::path& file, std::string& error) {
  std::string failure;
  auto text = engine::data::read_text_file(file, kMaxReplayBytes, failure);
  if (!text) {
    error = failure;  // names the file
    return std::nullopt;
  }
  return ParseReplayHeader(*text, file.string(), error);
}

std::optional<ScriptPlayer> ParseReplay(std::string body, const std::string& source, std::string& error) {
  // The recorder writes the closing bracket last; without it the run ended in a crash.
  const size_t end = body.find_last_not_of(" \n\r\t");
  // Text ending in "}," loses the comma and gains a bracket; text already ending in a bracket
  // stays as it is. An entry cut in half is not repaired, and its parsing decides the outcome.
  if (end != std::string::npos && body[end] != ']') {
    if (body[end] == ',') body.resize(end);
    body += "\n]";
  }
  return ScriptPlayer::parse(body, source, error);
}

std::optional<ScriptPlayer> LoadReplay(const fs::path& file, std::string& error) {
  std::string failure;
  auto text = engine::data::read_text_file(file, kMaxReplayBytes, failure);
  if (!text) {
    error = failure;
    return std::nullopt;
  }
  return ParseReplay(std::move(*text), file.string(), error);
}

// An empty result means the two match; otherwise the text is the message to show.
std::string ReplayMismatch(const ReplayHeader& header, const std::string& version, const std::string& content_hash) {
  if (header.version == version && header.content_hash == content_hash) return {};
  return "recorded by seawick " + header.version + " with content " + header.content_hash + ", but this is seawick " +
         version + " with content " + content_hash +
         ": a replay only plays on the version and content it was recorded with";
}

ReplayRecorder::ReplayRecorder(engine::World& world, const ReplayHeader& header)
    : world_(world), header_text_(EventText(0.0, {{"replay", HeaderJson(header)}})) {
  // Drops events raised while the world is inside a frame: the replayed frame raises those itself,
  // so recording them would apply them twice.
  auto outside_frames = [this](auto record) {
    return [this, record](auto& arg) {
      if (!world_.in_frame()) record(arg);
    };
  };
  using Kind = engine::InputEvent::Kind;
  auto on_input = outside_frames([this](const engine::InputEvent& e) {
    switch (e.kind) {
      case Kind::Axis: {
        json event = {{"axis", e.name}, {"value", e.value}};
        // An axis event without a source stands for one from the program.
        if (e.source != engine::InputSource::Program) event["source"] = InputSourceName(e.source);
        add(EventText(now_, std::move(event)));
        break;
      }
      // The words in the file differ from the kinds: a Tap is written as "press" and a Press as
      // "hold".
      case Kind::Tap: add(EventText(now_, {{"press", e.name}})); break;
      case Kind::Press: add(EventText(now_, {{"hold", e.name}})); break;
      case Kind::Release: add(EventText(now_, {{"release", e.name}})); break;
      case Kind::PointerDown:
      case Kind::PointerMove:
      case Kind::PointerUp: {
        const char* action = e.kind == Kind::PointerDown ? "down" : e.kind == Kind::PointerMove ? "move" : "up";
        add(EventText(now_, {{"pointer", action}, {"id", e.pointer}, {"x", e.position.x}, {"y", e.position.y}}));
        break;
      }
      case Kind::Wheel: add(EventText(now_, {{"wheel", e.value}, {"x", e.position.x}, {"y", e.position.y}})); break;
    }
  });
  if (auto* input = world.service<engine::Input>()) input->set_listener(on_input);
  engine::Pointers::of(world).set_listener(on_input);
  world.emplace_service<engine::ui::ClickListener>().on_click = outside_frames([this](const engine::ui::Button& b) {
    add(EventText(now_, {{"click", b.object().path()}}));
  });
}

// The listeners hold a pointer to this recorder, so they are cleared before it goes, and the world
// must still exist at that point. Unlike finish(), this adds no quit entry.
ReplayRecorder::~ReplayRecorder() {
  close_file();
  if (auto* input = world_.service<engine::Input>()) input->set_listener({});
  if (auto* pointers = world_.service<engine::Pointers>()) pointers->set_listener({});
  if (auto* clicks = world_.service<engine::ui::ClickListener>()) clicks->on_click = {};
}

bool ReplayRecorder::start_file(const fs::path& file, std::string& error) {
  close_file();
  // A folder that cannot be made is not reported here; opening the file then fails and gives the
  // error.
  std::error_code ec;
  if (file.has_parent_path()) fs::create_directories(file.parent_path(), ec);
  out_ = std::fopen(file.c_str(), "w");
  if (!out_) {
    error = "cannot write the replay " + file.string() + ": " + std::strerror(errno);
    return false;
  }
  file_ = file;
  write("[\n" + header_text_);
  // Events from before the file was opened go in first, each with its comma ahead of it, so the
  // file never waits on a trailing one.
  for (const std::string& event : events_) write(",\n" + event);
  // The crash handler writes straight to the descriptor, so text still in the stdio buffer would
  // be missing ahead of its closing line. Until the next frame() supplies that line, a crash
  // leaves the array unclosed, which ParseReplay mends.
  std::fflush(out_);
  SetCrashReplay(file_, fileno(out_));
  return true;
}

// Called before the frame runs, with its start and length. For a start of 2.0 and a length of 0.5,
// the step, tilt and clock entries are stamped 2.0, and input arriving after the frame 2.5.
void ReplayRecorder::frame(double elapsed, double seconds) {
  now_ = elapsed;
  frame_start_ = elapsed;
  // Written only when the length changes: after a frame of 1/60 s, another of 1/60 s adds nothing
  // and one of 1/30 s adds a step.
  if (seconds_ != seconds) add(EventText(now_, {{"step", seconds}}));
  // The accelerometer's reading is state the window's sensor sets between frames.
  if (const auto* tilt = world_.service<engine::Tilt>(); tilt && tilt->available && tilt_ != tilt->steer) {
    tilt_ = tilt->steer;
    add(EventText(now_, {{"tilt", tilt->steer}}));
  }
  // Has to come before now_ moves to the frame's end, so that the clock entry applies to this
  // frame.
  if (follow_system_clock_) follow_clock();
  seconds_ = seconds;
  now_ = elapsed + seconds;
  if (out_) {
    std::fflush(out_);
    // A crash in this frame ends the file here, so that its replay runs this frame too.
    SetCrashReplayEnd(",\n" + EventText(now_, {{"quit", true}}) + "\n]\n");
  }
}

// Stamped with the frame's start rather than now_, which is already its end, so that playback has
// the answer ready for the same frame.
void ReplayRecorder::ping_finished(int32_t ms) { add(EventText(frame_start_, {{"ping", ms}})); }

void ReplayRecorder::follow_clock() {
  // The run's clock turns its second at another moment than the system's: two seconds
  // apart is drift (a slow frame, a machine asleep), not that.
  constexpr int64_t kDrift = 2;
  auto* clock = world_.service<engine::WallClock>();
  if (!clock) return;
  const int64_t system = engine::WallClock().now();
  // One second apart is left alone; two or more moves the run's clock to the system's time.
  if (std::llabs(system - clock->now()) < kDrift) return;
  clock->set(system, world_.time());
  // Recorded along with the change, so that playback makes the same jump at the same moment.
  add(EventText(now_, {{"clock", system}}));
}

void ReplayRecorder::finish() {
  // Must precede close_file(), or the entry would reach only the list in memory.
  add(EventText(now_, {{"quit", true}}));
  close_file();
}

// Takes effect at the next battle scene loaded; an empty folder turns these files off.
void ReplayRecorder::record_battles_into(const fs::path& folder, size_t keep) {
  battle_folder_ = folder;
  battles_kept_ = keep;
}

void ReplayRecorder::scene_loaded(engine::World& world) {
  if (battle_folder_.empty() || !ModeOfScene(world.scene_name())) return;
  // Names sort by time: the oldest go first when more than the kept number are there.
  char name[96];
  // The process id and the running number keep names apart when two battles start in the same
  // second.
  std::snprintf(name, sizeof name, "%s-%d-%03d-%s.json", Stamp().c_str(), int(getpid()), ++battles_,
                world.scene_name().c_str());
  std::string error;
  if (!start_file(battle_folder_ / name, error)) {
    engine::log_error("replay: " + error);
    return;
  }
  // The file just started is in the folder already and counts towards the number kept.
  std::vector<fs::path> replays;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(battle_folder_, ec))
    if (entry.path().extension() == ".json") replays.push_back(entry.path());
  std::sort(replays.begin(), replays.end());
  // Adding to i instead of subtracting from the size avoids unsigned wrap-around: with 12 files
  // and 10 kept, the first two go; with 3 files, none do.
  for (size_t i = 0; i + battles_kept_ < replays.size(); ++i) fs::remove(replays[i], ec);
}

void ReplayRecorder::add(std::string event_text) {
  // Comes before the move below, which empties event_text. The event is kept even with no file
  // open, for a later start_file.
  if (out_) write(",\n" + event_text);
  events_.push_back(std::move(event_text));
}

void ReplayRecorder::write(const std::string& text) {
  // A short write gives the file up: out_ becomes null, later writes do nothing, and events go on
  // collecting in memory.
  if (out_ && std::fwrite(text.data(), 1, text.size(), out_) != text.size()) {
    engine::log_error("replay: writing " + file_.string() + " failed: " + std::strerror(errno));
    std::fclose(out_);
    out_ = nullptr;
  }
}

void ReplayRecorder::close_file() {
  if (!out_) return;
  // The crash log lets go of the descriptor first; otherwise a crash from here on could add its
  // closing text after the final bracket, or write to a closed descriptor.
  SetCrashReplay({}, -1);
  write("\n]\n");
  // Tested again because a failed write has already closed the file.
  if (out_) std::fclose(out_);
  out_ = nullptr;
}
