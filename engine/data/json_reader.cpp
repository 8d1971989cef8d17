// The one JSON reader of content and settings: paths, bounded file reads, faults by path.
//
// [SECTION] Paths and files   json paths, read_text_file, nesting_depth
// [SECTION] Parsing           parse_file, parse_text, faults
// [SECTION] Fields            field, array, object
// [SECTION] Values            integer, number, string, vec3 of a node
// [SECTION] Reads by key      read() of each type
#include "engine/data/json_reader.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>

#include <nlohmann/json.hpp>

namespace engine::data {

// ---------------------------------------------------------------------------------------
// [SECTION] Paths and files

namespace {

// Whole numbers print without a fraction; others in the shortest usual form.
std::string format_number(double value) {
  char text[64];
  // Below 1e15 a double holds every whole number exactly, so "%.0f" prints it in full: 20000000
  // gives "20000000", where "%g" would give "2e+07". Infinity and NaN fail the first comparison
  // and go to "%g", as does 0.25.
  if (std::fabs(value) < 1e15 && value == std::floor(value))
    std::snprintf(text, sizeof text, "%.0f", value);
  else
    std::snprintf(text, sizeof text, "%g", value);
  return text;
}

// Json keeps non-negative parsed integers as unsigned, so a value above INT64_MAX has to be
// fetched as uint64_t or it would print as negative.
std::string format_integer(const Json& node) {
  return node.is_number_unsigned() ? std::to_string(node.get<uint64_t>()) : std::to_string(node.get<int64_t>());
}

// What a path that is not a regular file is, for messages.
std::string file_kind(mode_t mode) {
  if (S_ISDIR(mode)) return "a directory";
  if (S_ISFIFO(mode)) return "a FIFO";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
  if (S_ISSOCK(mode)) return "a socket";
  return "not a file";
}

}  // namespace

std::string join_path(std::string_view path, std::string_view key) {
  return path.empty() ? std::string(key) : std::string(path) + "." + std::string(key);
}

// With an empty path the result starts with the bracket, as in "[2]"; shown_path then puts "$"
// before it without a dot.
std::string index_path(std::string_view path, size_t index) {
  return std::string(path) + "[" + std::to_string(index) + "]";
}

// Roots a path at "$" for messages: "" gives "$", "[2].hp" gives "$[2].hp", "a.b" gives "$.a.b".
std::string shown_path(std::string_view path) {
  if (path.empty()) return "$";
  if (path.front() == '$') return std::string(path);
  // Built by appending: GCC 12 at -O3 warns falsely (-Wrestrict) on "literal" + string.
  std::string shown(path.front() == '[' ? "$" : "$.");
  shown.append(path);
  return shown;
}

std::string names_list(std::span<const std::string_view> names) {
  std::string list;
  for (auto name : names) list += (list.empty() ? "" : ", ") + std::string(name);
  return list;
}

std::optional<std::string> read_text_file(const std::filesystem::path& path, size_t max_bytes) {
  std::string ignored;
  return read_text_file(path, max_bytes, ignored);
}

// On failure the result is empty and error says why; on success error is left as it was. A file of
// exactly max_bytes is accepted. Every way out after the open has to close fd, since nothing
// closes it automatically.
std::optional<std::string> read_text_file(const std::filesystem::path& path, size_t max_bytes, std::string& error) {
  auto fail = [&](std::string message) -> std::optional<std::string> {
    error = std::move(message);
    return std::nullopt;
  };
  // Opened without blocking, so a FIFO without a writer does not hang the game; only a
  // regular file is read (a device or a directory never ends or never was text).
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
  if (fd < 0) return fail("cannot open " + path.string() + ": " + std::strerror(errno));
  // Zeroed so that file_kind still gets a defined mode when fstat itself fails; mode 0 matches no
  // kind and reads "not a file".
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return fail(path.string() + " is not a regular file (" + file_kind(st.st_mode) + ")");
  }
  // A huge (or sparse) file is refused by its size before a byte is read.
  if (uint64_t(st.st_size) > max_bytes) {
    ::close(fd);
    return fail(path.string() + " is larger than " + std::to_string(max_bytes) + " bytes");
  }
  std::string text;
  // The size is only a hint for the allocation, already bounded by the cap above. The loop reads
  // until end of file, whatever size was reported.
  text.reserve(size_t(st.st_size));
  char buffer[65536];
  for (;;) {
    ssize_t n = ::read(fd, buffer, sizeof buffer);
    // A signal interrupted the read before any byte arrived, so it is simply tried again.
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      // close() may overwrite errno, so it is saved before the descriptor is closed.
      int err = errno;
      ::close(fd);
      return fail("cannot read " + path.string() + ": " + std::strerror(err));
    }
    if (n == 0) break;
    // The file may grow while it is read: the cap holds for what is read, too.
    if (text.size() + size_t(n) > max_bytes) {
      ::close(fd);
      return fail(path.string() + " is larger than " + std::to_string(max_bytes) + " bytes");
    }
    text.append(buffer, size_t(n));
  }
  ::close(fd);
  return text;
}

// Counts open brackets without parsing, and returns either the exact depth or, once the limit is
// passed, stop_after + 1. For example [[1],{"a":[2]}] has depth 3. Bracket kinds are not matched
// against each other; malformed text is left for the parser to reject.
size_t nesting_depth(std::string_view text, size_t stop_after) {
  size_t depth = 0, deepest = 0;
  bool in_string = false, escaped = false;
  for (char c : text) {
    if (in_string) {
      if (escaped)
        escaped = false;
      else if (c == '\\')
        escaped = true;
      else if (c == '"')
        in_string = false;
      continue;
    }
    if (c == '"') {
      in_string = true;
    } else if (c == '[' || c == '{') {
      // The assignment runs only when a new maximum is reached. With stop_after 2, the third "["
      // of "[[[" sets deepest to 3 and returns at once, so the rest of a hostile or huge text is
      // not scanned.
      if (++depth > deepest && (deepest = depth) > stop_after) return deepest;
    } else if ((c == ']' || c == '}') && depth > 0) {
      // The depth > 0 test keeps a stray closing bracket from wrapping the unsigned counter round
      // to a huge value.
      --depth;
    }
  }
  return deepest;
}

// ---------------------------------------------------------------------------------------
// [SECTION] Parsing

std::optional<Json> JsonReader::parse_file(const std::filesystem::path& path, ParseLimits limits) {
  std::string error;
  auto text = read_text_file(path, limits.max_bytes, error);
  if (!text) {
    // An empty path shows as "$", so the fault is about the document as a whole.
    fault("", error);
    return std::nullopt;
  }
  return parse_text(*text, limits);
}

std::optional<Json> JsonReader::parse_text(std::string_view text, ParseLimits limits) {
  if (text.size() > limits.max_bytes) {
    fault("", "larger than " + std::to_string(limits.max_bytes) + " bytes");
    return std::nullopt;
  }
  // Checked on the raw text, before the parser builds any tree from it. A depth equal to max_depth
  // still passes.
  if (nesting_depth(text, limits.max_depth) > limits.max_depth) {
    fault("", "nested deeper than " + std::to_string(limits.max_depth) + " levels");
    return std::nullopt;
  }
  try {
    // Parsing reports errors by throwing; the handler turns them into a recorded fault, so callers
    // only have to test for an empty result.
    return Json::parse(text);
  } catch (const Json::exception& error) {
    // parse_error for bad text, out_of_range for numbers beyond the double range.
    fault("", std::string("not valid JSON: ") + error.what());
    return std::nullopt;
  }
}

void JsonReader::fault(std::string_view path, std::string_view message) {
  // Faults pile up instead of stopping the reader, so one pass can report several. With file_
  // "a.json" and path "waves[2].count" the line reads "a.json: $.waves[2].count: missing field".
  faults_.push_back(file_ + ": " + shown_path(path) + ": " + std::string(message));
}

bool JsonReader::absent(const Json& object, std::string_view key) const {
  // Records no fault, so it suits optional fields. A key that is present with the value null is
  // not absent, and a node that is not an object gives false, leaving the fault to the read that
  // follows.
  return object.is_object() && !object.contains(key);
}

// ---------------------------------------------------------------------------------------
// [SECTION] Fields

const Json* JsonReader::field(const Json& object, std::string_view path, std::string_view key) {
  // The fault names the parent's own path here, because it is the parent that has the wrong type;
  // a missing key is reported under the joined path.
  if (!object.is_object()) {
    fault(path, "expected an object");
    return nullptr;
  }
  auto it = object.find(key);
  if (it == object.end()) {
    fault(join_path(path, key), "missing field");
    return nullptr;
  }
  // Points into the caller's Json tree, so it is valid only while that tree lives and is not
  // modified.
  return &*it;
}

const Json* JsonReader::array(const Json& object, std::string_view path, std::string_view key) {
  const Json* node = field(object, path, key);
  // When field returns null it has already recorded the fault, so null is passed on without a
  // second one.
  if (node && !node->is_array()) {
    fault(join_path(path, key), "expected an array");
    return nullptr;
  }
  return node;
}

const Json* JsonReader::array(const Json& object, std::string_view path, std::string_view key, size_t max_items) {
  const Json* node = array(object, path, key);
  if (node && node->size() > max_items) {
    fault(join_path(path, key),
          "expected at most " + std::to_string(max_items) + " entries, not " + std::to_string(node->size()));
    return nullptr;
  }
  return node;
}

const Json* JsonReader::object(const Json& object, std::string_view path, std::string_view key) {
  const Json* node = field(object, path, key);
  if (node && !node->is_object()) {
    fault(join_path(path, key), "expected an object");
    return nullptr;
  }
  return node;
}

// ---------------------------------------------------------------------------------------
// [SECTION] Values

bool JsonReader::integer(const Json& node, std::string_view path, int64_t& out, IntRange range) {
  // True for signed and unsigned integers alike, but false for 3.0, which the parser holds as a
  // floating-point number.
  if (!node.is_number_integer()) {
    fault(path, "expected a whole number");
    return false;
  }
  // Non-negative numbers are held unsigned and may exceed 2^63: compare before any signed cast.
  bool in_range = false;
  if (node.is_number_unsigned()) {
    const uint64_t value = node.get<uint64_t>();
    // The sign tests come before the casts because a negative bound cast to uint64_t would become
    // huge. 9223372036854775808 (2^63) is refused even with max at INT64_MAX, where a signed cast
    // would have made it negative.
    in_range = range.max >= 0 && value <= uint64_t(range.max) && (range.min <= 0 || value >= uint64_t(range.min));
  } else {
    const int64_t value = node.get<int64_t>();
    in_range = value >= range.min && value <= range.max;
  }
  if (!in_range) {
    fault(path, "expected a whole number from " + std::to_string(range.min) + " to " + std::to_string(range.max) +
                    ", not " + format_integer(node));
    return false;
  }
  // The range check guarantees that the value fits, since range.max is itself an int64_t.
  out = node.get<int64_t>();
  return true;
}

bool JsonReader::number(const Json& node, std::string_view path, double& out, NumberRange range) {
  if (!node.is_number()) {
    fault(path, "expected a number");
    return false;
  }
  const double value = node.get<double>();
  // NaN compares false with both bounds and would slip through them, hence the separate isfinite
  // test.
  if (!std::isfinite(value) || value < range.min || value > range.max) {
    fault(path, "expected a number from " + format_number(range.min) + " to " + format_number(range.max) + ", not " +
                    (node.is_number_integer() ? format_integer(node) : format_number(value)));
    return false;
  }
  out = value;
  return true;
}

bool JsonReader::string(const Json& node, std::string_view path, std::string& out) {
  if (!node.is_string()) {
    fault(path, "expected a string");
    return false;
  }
  out = node.get<std::string>();
  return true;
}

bool JsonReader::vec3(const Json& node, std::string_view path, Vec3& out) {
  // The size is tested before the elements are touched, because indexing a const array past its
  // end is undefined.
  if (!node.is_array() || node.size() != 3 || !node[0].is_number() || !node[1].is_number() || !node[2].is_number()) {
    fault(path, "expected three numbers [x, y, z]");
    return false;
  }
  // Filled locally and copied at the end, so a bad third component leaves out untouched instead of
  // half written.
  Vec3 value{0.0f};
  for (int i = 0; i < 3; ++i) {
    double component = 0.0;
    if (!number(node[size_t(i)], index_path(path, size_t(i)), component, kFloatRange)) return false;
    value[i] = float(component);
  }
  out = value;
  return true;
}

// Gives the position of the name in names, so the order of that list is part of the contract with
// the caller: "b" in {"a", "b"} gives 1. The match is exact, including case.
bool JsonReader::enumeration(const Json& node, std::string_view path, std::span<const std::string_view> names,
                             size_t& out) {
  std::string name;
  if (!string(node, path, name)) return false;
  for (size_t i = 0; i < names.size(); ++i)
    if (names[i] == name) {
      out = i;
      return true;
    }
  fault(path, "unknown name \"" + name + "\" (one of " + names_list(names) + ")");
  return false;
}

// ---------------------------------------------------------------------------------------
// [SECTION] Reads by key

bool JsonReader::read(const Json& object, std::string_view path, std::string_view key, int32_t& out, IntRange range) {
  int64_t value = 0;
  // Narrows the caller's range to what int32_t can hold, so the cast below cannot lose anything. A
  // range of 0 to 5000000000 becomes 0 to 2147483647, and a fault message quotes the narrowed one.
  range = {std::max<int64_t>(range.min, INT32_MIN), std::min<int64_t>(range.max, INT32_MAX)};
  // value is an int64_t, which selects the overload below rather than calling this one again.
  if (!read(object, path, key, value, range)) return false;
  out = int32_t(value);
  return true;
}

bool JsonReader::read(const Json& object, std::string_view path, std::string_view key, int64_t& out, IntRange range) {
  const Json* node = field(object, path, key);
  return node && integer(*node, join_path(path, key), out, range);
}

bool JsonReader::read(const Json& object, std::string_view path, std::string_view key, float& out, NumberRange range) {
  double value = 0.0;
  // Clamped like the int32_t overload: 1e39 is refused here instead of turning into infinity or
  // undefined behaviour in the cast.
  range = {std::max(range.min, kFloatRange.min), std::min(range.max, kFloatRange.max)};
  if (!read(object, path, key, value, range)) return false;
  out = float(value);
  return true;
}

bool JsonReader::read(const Json& object, std::string_view path, std::string_view key, double& out, NumberRange range) {
  const Json* node = field(object, path, key);
  return node && number(*node, join_path(path, key), out, range);
}

bool JsonReader::read(const Json& object, std::string_view path, std::string_view key, bool& out) {
  const Json* node = field(object, path, key);
  if (!node) return false;
  // No conversion is made: 0, 1 and "true" are all faults.
  if (!node->is_boolean()) {
    fault(join_path(path, key), "expected true or false");
    return false;
  }
  out = node->get<bool>();
  return true;
}

bool JsonReader::read(const Json& object, std::string_view path, std::string_view key, std::string& out) {
  const Json* node = field(object, path, key);
  return node && string(*node, join_path(path, key), out);
}

bool JsonReader::read(const Json& object, std::string_view path, std::string_view key, std::vector<std::string>& out) {
  const Json* node = array(object, path, key);
  if (!node) return false;
  const std::string here = join_path(path, key);
  std::vector<std::string> lines(node->size());
  bool ok = true;
  // string() stands before "&& ok" so that it runs for every entry even after a failure. For ["a",
  // 1, 2] both [1] and [2] are reported.
  for (size_t i = 0; i < node->size(); ++i) ok = string((*node)[i], index_path(here, i), lines[i]) && ok;
  // All or nothing: out is replaced only when every entry was a string. An empty array succeeds
  // and empties out.
  if (ok) out = std::move(lines);
  return ok;
}

bool JsonReader::read(const Json& object, std::string_view path, std::string_view key, Vec3& out) {
  const Json* node = field(object, path, key);
  return node && vec3(*node, join_path(path, key), out);
}

bool JsonReader::read_enum(const Json& object, std::string_view path, std::string_view key,
                           std::span<const std::string_view> names, size_t& out) {
  const Json* node = field(object, path, key);
  return node && enumeration(*node, join_path(path, key), names, out);
}

}  // namespace engine::data
