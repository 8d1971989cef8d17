/*
 * Writes a run's outside input as a JSON array of timed events and reads such a file back.
 * ReplayRecorder listens to the world's input, stamps each event with the time of the frame it
 * comes before, and keeps it in memory as well as in the open file, so a file begun late still
 * holds the run from its start. The layout matters to the readers: the opening bracket, then the
 * header on one line, then one event per line. ReadReplayHeader takes only that header, and
 * LoadReplay mends a missing end before giving the text to ScriptPlayer.
 */
#include "app/replay.hpp"

#include <unistd.h>

#include <algorithm>
#include <ctime>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "app/crash_log.hpp"
#include "engine/core/log.hpp"
#include "engine/input/input.hpp"
#include "engine/ui/ui.hpp"
#include "game/state/modes.hpp"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// FNV-1a, 64 bits: enough to tell one set of content files from another.
struct Fnv1a {
  uint64_t value = 1469598103934665603ull;
  void add(const char* data, size_t size) {
    for (size_t i = 0; i < size; ++i) {
      // The cast keeps bytes from 0x80 up from being sign-extended, which would flip the high bits
      // of the hash where char is signed.
      value ^= uint8_t(data[i]);
      value *= 1099511628211ull;
    }
  }
};

std::string Hex(uint64_t value) {
  // Sixteen digits and the closing zero; short values are padded, so 255 ends in 00ff and the text
  // has one length.
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(value));
  return text;
}

json HeaderJson(const ReplayHeader& h) {
  // Integers and floats are kept apart so that ReadReplayHeader can restore each entry with its
  // own type; a float of 1.0 would otherwise be hard to tell from an integer.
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
          {"size", {h.width, h.height}},
          {"prefs", {{"ints", ints}, {"floats", floats}}}};
}

std::string EventText(double at, json body) {
  body["at"] = at;
  // The compact form has no line breaks, which ReadReplayHeader needs to find the whole header on
  // one line. Invalid UTF-8 is replaced instead of throwing.
  return body.dump(-1, ' ', false, json::error_handler_t::replace);
}

std::string Stamp() {
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  char text[32];
  // Fixed-width fields from year to second, such as 20270105-100000, make text order the same as
  // time order, which the clearing of old battle files uses.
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
  // Directory iteration has no fixed order, so without the sort the same content could give
  // different hashes.
  std::sort(files.begin(), files.end());
  Fnv1a hash;
  std::vector<char> buffer(1 << 16);
  for (const fs::path& file : files) {
    // Relative to the content folder, so the same files hash alike wherever the folder lies.
    const std::string name = fs::relative(file, content_dir, ec).generic_string();
    // The extra byte is the string's closing zero. It parts the name from the bytes, so a file "a"
    // holding "bc" differs from a file "ab" holding "c".
    hash.add(name.data(), name.size() + 1);
    std::ifstream in(file, std::ios::binary);
    // The last, short block makes read fail but still leaves a count. A file of 70000 bytes is
    // added as 65536 and then 4464, and the next read counts 0 and ends the loop.
    while (in.read(buffer.data(), std::streamsize(buffer.size())) || in.gcount() > 0)
      hash.add(buffer.data(), size_t(in.gcount()));
  }
  return "fnv1a64:" + Hex(hash.value);
}

std::optional<ReplayHeader> ReadReplayHeader(const fs::path& file, std::string& error) {
  std::ifstream in(file);
  std::string first;
  // The header is written on a line of its own, right after the opening bracket.
  if (!in || !std::getline(in, first) || first != "[" || !std::getline(in, first)) {
    error = file.string() + ": cannot be read as a replay";
    return std::nullopt;
  }
  // The header line ends in a comma when events follow it, and that comma is not part of the
  // entry's JSON.
  if (!first.empty() && first.back() == ',') first.pop_back();
  // With exceptions turned off, bad JSON comes back as a discarded value, tested on the next line.
  json entry = json::parse(first, nullptr, false);
  if (entry.is_discarded() || !entry.is_object() || !entry.contains("replay") || !entry["replay"].is_object()) {
    error = file.string() + ": not a replay (its first entry has no \"replay\" header)";
    return std::nullopt;
  }
  // Missing required fields and values of the wrong type throw from at and get, and the catch
  // below turns them into an error text.
  try {
    const json& h = entry["replay"];
    ReplayHeader header;
    header.version = h.at("version").get<std::string>();
    header.content_hash = h.at("content_hash").get<std::string>();
    header.seed = h.at("seed").get<uint64_t>();
    header.scene = h.at("scene").get<std::string>();
    // The contains test must come first, because operator[] on a const json must not be given an
    // absent key.
    if (h.contains("level") && !h["level"].is_null()) header.level = h["level"].get<int32_t>();
    header.autopilot = h.value("autopilot", false);
    if (h.contains("boat") && !h["boat"].is_null()) header.boat = h["boat"].get<int32_t>();
    if (h.contains("now") && !h["now"].is_null()) header.now = h["now"].get<int64_t>();
    // A header without a size keeps the 1280x720 of ReplayHeader.
    if (h.contains("size")) {
      header.width = h["size"].at(0).get<int>();
      header.height = h["size"].at(1).get<int>();
    }
    for (const auto& [key, value] : h.at("prefs").at("ints").items())
      header.prefs.push_back({key, false, value.get<int32_t>(), 0.0f});
    for (const auto& [key, value] : h.at("prefs").at("floats").items())
      header.prefs.push_back({key, true, 0, value.get<float>()});
    // The same limits as the --size option, since a header's size does not pass through that
    // check.
    if (header.width < 320 || header.height < 240 || header.width > 16384 || header.height > 16384) {
      error = file.string() + ": damaged replay header: the window size " + std::to_string(header.width) + "x" +
              std::to_string(header.height) + " is out of range";
      return std::nullopt;
    }
    return header;
  } catch (const json::exception& e) {
    error = file.string() + ": damaged replay header: " + e.what();
    return std::nullopt;
  }
}

std::optional<ScriptPlayer> LoadReplay(const fs::path& file, std::string& error) {
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  std::string body = text.str();
  // The recorder writes the closing bracket last; without it the run ended in a crash.
  const size_t end = body.find_last_not_of(" \n\r\t");
  if (end != std::string::npos && body[end] != ']') {
    // Text ending in "}," loses the comma and gets the bracket, so the array does not end in an
    // empty entry.
    if (body[end] == ',') body.resize(end);
    body += "\n]";
  }
  return ScriptPlayer::parse(body, file.string(), error);
}

std::string ReplayMismatch(const ReplayHeader& header, const std::string& version, const std::string& content_hash) {
  if (header.version == version && header.content_hash == content_hash) return {};
  return "recorded by seawick " + header.version + " with content " + header.content_hash + ", but this is seawick " +
         version + " with content " + content_hash +
         ": a replay only plays on the version and content it was recorded with";
}

ReplayRecorder::ReplayRecorder(engine::World& world, ReplayHeader header)
    : world_(world), header_text_(EventText(0.0, {{"replay", HeaderJson(header)}})) {
  // Wraps a recording function so that it is skipped while the world is inside a frame. Playing
  // back runs the game's own code again, so input it gives itself would otherwise happen twice.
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
        // The source is written only when it is not Program, so an axis event without one stands
        // for Program.
        if (e.source != engine::InputSource::Program) event["source"] = InputSourceName(e.source);
        add(EventText(now_, std::move(event)));
        break;
      }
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
  world.emplace_service<engine::ui::ClickListener>().on_click =
      outside_frames([this](const engine::ui::Button& b) { add(EventText(now_, {{"click", b.object().path()}})); });
}

ReplayRecorder::~ReplayRecorder() {
  // The file is completed first, then the listeners are cleared. They hold this recorder's
  // address, so they must not outlive it.
  close_file();
  if (auto* input = world_.service<engine::Input>()) input->set_listener({});
  if (auto* pointers = world_.service<engine::Pointers>()) pointers->set_listener({});
  if (auto* clicks = world_.service<engine::ui::ClickListener>()) clicks->on_click = {};
}

bool ReplayRecorder::start_file(const fs::path& file, std::string& error) {
  close_file();
  std::error_code ec;
  if (file.has_parent_path()) fs::create_directories(file.parent_path(), ec);
  out_ = std::fopen(file.c_str(), "w");
  if (!out_) {
    error = "cannot write the replay " + file.string() + ": " + std::strerror(errno);
    return false;
  }
  file_ = file;
  // The header and all earlier events go in first, so a battle's file replays from the start of
  // the run, not from the start of the battle.
  write("[\n" + header_text_);
  for (const std::string& event : events_) write(",\n" + event);
  std::fflush(out_);
  SetCrashReplay(file_, fileno(out_));
  return true;
}

void ReplayRecorder::frame(double elapsed, double seconds) {
  now_ = elapsed;
  frame_start_ = elapsed;
  // seconds_ is empty before the first frame and so differs from any length, which means the first
  // step is always written. After that only a change is.
  if (seconds_ != seconds) add(EventText(now_, {{"step", seconds}}));
  // The accelerometer's reading is state the window's sensor sets between frames.
  if (const auto* tilt = world_.service<engine::Tilt>(); tilt && tilt->available && tilt_ != tilt->steer) {
    tilt_ = tilt->steer;
    add(EventText(now_, {{"tilt", tilt->steer}}));
  }
  seconds_ = seconds;
  // Input that arrives after this frame belongs to the next. With elapsed 2.0 and a length of 0.5
  // it is stamped 2.5, while frame_start_ stays at 2.0.
  now_ = elapsed + seconds;
  if (out_) {
    // The crash handler writes straight to the descriptor, so buffered events must reach the file
    // before its closing text can.
    std::fflush(out_);
    // A crash in this frame ends the file here, so that its replay runs this frame too.
    SetCrashReplayEnd(",\n" + EventText(now_, {{"quit", true}}) + "\n]\n");
  }
}

// Called during a frame, so it uses that frame's start and not now_, which already points at the
// next one. It goes directly to add, past the filter for input inside frames.
void ReplayRecorder::ping_finished(int32_t ms) { add(EventText(frame_start_, {{"ping", ms}})); }

void ReplayRecorder::finish() {
  // now_ is the start of the frame that did not run, so a playback stops at the same point.
  add(EventText(now_, {{"quit", true}}));
  close_file();
}

void ReplayRecorder::record_battles_into(const fs::path& folder, size_t keep) {
  battle_folder_ = folder;
  battles_kept_ = keep;
}

void ReplayRecorder::scene_loaded(engine::World& world) {
  if (battle_folder_.empty() || !ModeOfScene(world.scene_name())) return;
  // Names sort by time: the oldest go first when more than the kept number are there.
  char name[96];
  // The process id and the counter keep names apart when two battles start within the same second.
  std::snprintf(name, sizeof name, "%s-%d-%03d-%s.json", Stamp().c_str(), int(getpid()), ++battles_,
                world.scene_name().c_str());
  std::string error;
  if (!start_file(battle_folder_ / name, error)) {
    engine::log_error("replay: " + error);
    return;
  }
  std::vector<fs::path> replays;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(battle_folder_, ec))
    if (entry.path().extension() == ".json") replays.push_back(entry.path());
  std::sort(replays.begin(), replays.end());
  // The new file is already among those listed. With 12 files and 10 to keep, the two oldest go.
  // Adding to i instead of subtracting from the size avoids unsigned wrap-around when there are
  // fewer files than the limit.
  for (size_t i = 0; i + battles_kept_ < replays.size(); ++i) fs::remove(replays[i], ec);
}

void ReplayRecorder::add(std::string event_text) {
  if (out_) write(",\n" + event_text);
  // Kept even when no file is open, for a later start_file to write. The move comes last because
  // the text is still needed above.
  events_.push_back(std::move(event_text));
}

void ReplayRecorder::write(const std::string& text) {
  if (out_ && std::fwrite(text.data(), 1, text.size(), out_) != text.size()) {
    engine::log_error("replay: writing " + file_.string() + " failed: " + std::strerror(errno));
    std::fclose(out_);
    // Later calls then write nothing, while add goes on keeping events in memory.
    out_ = nullptr;
  }
}

void ReplayRecorder::close_file() {
  if (!out_) return;
  // Done before the ending is written, so that a crash from here on does not add a second ending
  // or write to a closed descriptor.
  SetCrashReplay({}, -1);
  write("\n]\n");
  // Tested again because a failed write has already closed the file and cleared out_.
  if (out_) std::fclose(out_);
  out_ = nullptr;
}
