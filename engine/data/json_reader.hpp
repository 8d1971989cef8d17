#pragma once
// Reading JSON files from outside the code (content, layouts, settings, scripts): bounded
// whole-file reads, parsing behind size and nesting caps, and typed reads that collect every
// fault as "file: json-path: message" so one pass reports all faults of a file. It knows
// nothing of what the records mean; the game's own reads (poses, level kinds) sit on top.
//
// Paths are written relative to the document's root: "" is the root, "levels[3].time" a
// field. Fault lines show them from the root: "$", "$.levels[3].time", "$[0].at".
// A read that faults leaves its target untouched, so a loader can keep defaults and go on.
//
//   JsonReader reader("levels/career_mode.json", faults);
//   auto root = reader.parse_file(dir / "levels/career_mode.json");
//   if (const Json* levels = root ? reader.array(*root, "", "levels") : nullptr)
//     for (size_t i = 0; i < levels->size(); ++i)
//       reader.read((*levels)[i], index_path("levels", i), "maxEnemy", level.maxEnemy, {0, 100});
#include <cfloat>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/math.hpp"

namespace engine::data {

using Json = nlohmann::json;

// Refused before parsing: a text longer than max_bytes or nested deeper than max_depth
// (arrays and objects). The JSON library's parser and its tree walks recurse, so depth
// is checked by a scan of the text first.
struct ParseLimits {
  size_t max_bytes = size_t(8) << 20;
  size_t max_depth = 64;
};

// Inclusive bounds of a number read; the defaults are the target type's whole range.
struct IntRange {
  int64_t min = INT32_MIN;
  int64_t max = INT32_MAX;
};
struct NumberRange {
  double min = -double(FLT_MAX);
  double max = double(FLT_MAX);
};
// Every finite float.
inline constexpr NumberRange kFloatRange{};

std::string join_path(std::string_view path, std::string_view key);  // "levels[3]" + "time"
std::string index_path(std::string_view path, size_t index);         // "levels" + 3
std::string shown_path(std::string_view path);                       // "levels[3]" -> "$.levels[3]"

// The whole file, or nothing with error set ("cannot open PATH: reason", "PATH is larger
// than N bytes", "PATH is not a regular file (a FIFO)"). It never blocks on opening and
// never reads more than max_bytes: a FIFO, a device or a directory is refused.
std::optional<std::string> read_text_file(const std::filesystem::path& path, size_t max_bytes, std::string& error);
// The same for callers that only need to know whether it could be read.
std::optional<std::string> read_text_file(const std::filesystem::path& path, size_t max_bytes);

// The deepest nesting of arrays and objects in a JSON text, counting past max_depth stops
// early (strings are skipped, so brackets inside them do not count).
size_t nesting_depth(std::string_view text, size_t stop_after = SIZE_MAX);

class JsonReader {
 public:
  // `file` is the name fault lines start with (usually relative to the content folder).
  JsonReader(std::string file, std::vector<std::string>& faults) : file_(std::move(file)), faults_(faults) {}

  // Nothing (after one fault) when the file cannot be read, is too large or too deep, or
  // is not JSON (including numbers beyond the double range such as 1e400).
  std::optional<Json> parse_file(const std::filesystem::path& path, ParseLimits limits = {});
  std::optional<Json> parse_text(std::string_view text, ParseLimits limits = {});

  void fault(std::string_view path, std::string_view message);
  const std::string& file() const { return file_; }
  size_t fault_count() const { return faults_.size(); }

  // True when `object` is an object without `key`: for optional fields,
  //   reader.absent(node, "speed") || reader.read(node, path, "speed", speed, {0, 500});
  bool absent(const Json& object, std::string_view key) const;

  // The field, or nullptr after a fault (object missing, field missing or not of the kind).
  const Json* field(const Json& object, std::string_view path, std::string_view key);
  const Json* array(const Json& object, std::string_view path, std::string_view key);
  // An array of at most max_items entries (a longer one is one fault, its entries unread).
  const Json* array(const Json& object, std::string_view path, std::string_view key, size_t max_items);
  const Json* object(const Json& object, std::string_view path, std::string_view key);

  // Each returns false after a fault when the field is missing, of the wrong type or out of range.
  bool read(const Json& object, std::string_view path, std::string_view key, int32_t& out, IntRange range = {});
  bool read(const Json& object, std::string_view path, std::string_view key, int64_t& out,
            IntRange range = {INT64_MIN, INT64_MAX});
  bool read(const Json& object, std::string_view path, std::string_view key, float& out, NumberRange range = {});
  bool read(const Json& object, std::string_view path, std::string_view key, double& out,
            NumberRange range = {-DBL_MAX, DBL_MAX});
  bool read(const Json& object, std::string_view path, std::string_view key, bool& out);
  bool read(const Json& object, std::string_view path, std::string_view key, std::string& out);
  bool read(const Json& object, std::string_view path, std::string_view key, std::vector<std::string>& out);
  bool read(const Json& object, std::string_view path, std::string_view key, Vec3& out);
  // A string that must be one of `names`; out is its index in the list.
  bool read_enum(const Json& object, std::string_view path, std::string_view key,
                 std::span<const std::string_view> names, size_t& out);

  // The same checks on a value itself (array elements); `path` names the value.
  bool integer(const Json& node, std::string_view path, int64_t& out, IntRange range = {INT64_MIN, INT64_MAX});
  bool number(const Json& node, std::string_view path, double& out, NumberRange range = {-DBL_MAX, DBL_MAX});
  bool string(const Json& node, std::string_view path, std::string& out);
  bool vec3(const Json& node, std::string_view path, Vec3& out);
  bool enumeration(const Json& node, std::string_view path, std::span<const std::string_view> names, size_t& out);

 private:
  std::string file_;
  std::vector<std::string>& faults_;
};

// "a, b, c": the names an enumeration accepts, for messages.
std::string names_list(std::span<const std::string_view> names);

}  // namespace engine::data
