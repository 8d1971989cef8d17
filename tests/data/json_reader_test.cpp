/*
 * Checks that a JSON reader turns bad input into readable fault lines instead of exceptions. The
 * reader appends to a list the caller owns, and its calls report success or failure, so a loader
 * can carry on and gather the faults of a whole file. A helper reads sample records as a loader
 * would, and tables of text and expected lines drive it. Further tests cover unparsable text, file
 * limits and targets left untouched after a failed read.
 */
#include "engine/data/json_reader.hpp"

#include <gtest/gtest.h>

#include <fstream>

#include <nlohmann/json.hpp>

#include "tests/support/temp_dir.hpp"

namespace {

using engine::data::Json;
using engine::data::JsonReader;

// The unknown-name fault lists the allowed names in this order, so reordering them changes an
// expected line below.
constexpr std::string_view kKinds[] = {"shell", "missile"};

// Reads every typed field of one record the way a loader does; returns the fault lines.
std::vector<std::string> read_record(const char* text) {
  std::vector<std::string> faults;
  JsonReader reader("w.json", faults);
  auto root = reader.parse_text(text);
  // Parsing has already recorded its fault, so the list is returned as it stands. The same holds
  // when "weapons" is missing or is not an array.
  if (!root) return faults;
  const Json* list = reader.array(*root, "", "weapons");
  if (!list) return faults;
  for (size_t i = 0; i < list->size(); ++i) {
    const std::string path = engine::data::index_path("weapons", i);
    const Json& node = (*list)[i];
    int32_t damage = 0;
    float speed = 0.0f;
    bool homing = false;
    std::string name;
    std::vector<std::string> targets;
    engine::Vec3 offset{0.0f};
    size_t kind = 0;
    // Damage has no check for absence, which makes it the one required field: an empty record
    // gives "missing field". The results of the reads are ignored on purpose, so that one bad
    // field does not hide the next.
    reader.read(node, path, "damage", damage, {0, 100000});
    // Optional fields rely on the short circuit: if the field is absent, the read is skipped and
    // the default stays, with no fault. If it is present, it must be valid.
    reader.absent(node, "speed") || reader.read(node, path, "speed", speed, {0.0, 5000.0});
    reader.absent(node, "homing") || reader.read(node, path, "homing", homing);
    reader.absent(node, "name") || reader.read(node, path, "name", name);
    reader.absent(node, "targets") || reader.read(node, path, "targets", targets);
    reader.absent(node, "offset") || reader.read(node, path, "offset", offset);
    reader.absent(node, "kind") || reader.read_enum(node, path, "kind", kKinds, kind);
  }
  return faults;
}

TEST(JsonReader, every_fault_of_a_file_is_one_line_naming_file_path_and_what_was_expected) {
  struct Case {
    const char* text;
    std::vector<std::string> faults;
  };
  // Faults follow the order of the reads above, record by record. With "x" for damage and "fast"
  // for speed in the first record and two wrong types in the second, four lines come out: two for
  // weapons[0], then two for weapons[1]. Whole lists are compared, so an extra fault fails as well
  // as a missing one.
  const Case cases[] = {
      {R"({"weapons": [{"damage": 5, "speed": 2.5, "homing": true, "name": "g", "targets": ["Enemy"],
                        "offset": [0, 1, 2], "kind": "missile"}]})",
       {}},
      {R"({"weapons": [{}]})", {"w.json: $.weapons[0].damage: missing field"}},
      {R"({"weapons": 3})", {"w.json: $.weapons: expected an array"}},
      {R"([1])", {"w.json: $: expected an object"}},
      // Every fault of the file, in order, not only the first.
      {R"({"weapons": [{"damage": "x", "speed": "fast"}, {"damage": 1, "homing": 1, "name": 2}]})",
       {"w.json: $.weapons[0].damage: expected a whole number", "w.json: $.weapons[0].speed: expected a number",
        "w.json: $.weapons[1].homing: expected true or false", "w.json: $.weapons[1].name: expected a string"}},
      {R"({"weapons": [{"damage": 2.5}]})", {"w.json: $.weapons[0].damage: expected a whole number"}},
      {R"({"weapons": [{"damage": -1, "speed": 5000.5}]})",
       {"w.json: $.weapons[0].damage: expected a whole number from 0 to 100000, not -1",
        "w.json: $.weapons[0].speed: expected a number from 0 to 5000, not 5000.5"}},
      // Large integers are never wrapped into range by a signed cast.
      {R"({"weapons": [{"damage": 3000000000}, {"damage": 18446744073709551615}, {"damage": 9223372036854775808}]})",
       {"w.json: $.weapons[0].damage: expected a whole number from 0 to 100000, not 3000000000",
        "w.json: $.weapons[1].damage: expected a whole number from 0 to 100000, not 18446744073709551615",
        "w.json: $.weapons[2].damage: expected a whole number from 0 to 100000, not 9223372036854775808"}},
      {R"({"weapons": [{"damage": 1, "speed": 1e19}]})",
       {"w.json: $.weapons[0].speed: expected a number from 0 to 5000, not 1e+19"}},
      {R"({"weapons": [{"damage": 1, "targets": ["Enemy", 4], "offset": [1, 2], "kind": "laser"}]})",
       {"w.json: $.weapons[0].targets[1]: expected a string",
        "w.json: $.weapons[0].offset: expected three numbers [x, y, z]",
        "w.json: $.weapons[0].kind: unknown name \"laser\" (one of shell, missile)"}},
      {R"({"weapons": [{"damage": 1, "offset": [1, 2, 1e300]}]})",
       {"w.json: $.weapons[0].offset[2]: expected a number from -3.40282e+38 to 3.40282e+38, not 1e+300"}},
  };
  for (const auto& c : cases) EXPECT_EQ(read_record(c.text), c.faults) << c.text;
}

TEST(JsonReader, text_that_cannot_be_parsed_is_one_fault_at_the_root_and_never_throws) {
  struct Case {
    std::string text;
    // Only the start of the fault is compared, since the rest is the JSON library's own wording.
    // An empty string marks text that must parse.
    std::string starts;
  };
  // These brackets are never closed, so the text is malformed too. Expecting the nesting fault and
  // not a parse error shows that depth is judged first, before 100000 levels can reach a recursive
  // parser.
  const std::string deep(100000, '[');
  const Case cases[] = {
      {"{ not json", "w.json: $: not valid JSON: [json.exception.parse_error"},
      {R"({"damage": 1e400})", "w.json: $: not valid JSON: [json.exception.out_of_range.406]"},
      {"\"\xff\xfe\"", "w.json: $: not valid JSON: [json.exception.parse_error"},
      {deep, "w.json: $: nested deeper than 64 levels"},
      // Brackets inside strings do not count as nesting.
      {"{\"a\": \"" + std::string(200, '[') + "\"}", ""},
  };
  for (const auto& c : cases) {
    std::vector<std::string> faults;
    JsonReader reader("w.json", faults);
    const bool parsed = reader.parse_text(c.text).has_value();
    EXPECT_EQ(parsed, c.starts.empty()) << c.text.substr(0, 40);
    if (c.starts.empty()) continue;
    // Stops the test on a wrong count, because the next line reads the first fault. There, rfind
    // with position 0 matches only at the start, which makes it a prefix test.
    ASSERT_EQ(faults.size(), 1u) << c.text.substr(0, 40);
    EXPECT_EQ(faults[0].rfind(c.starts, 0), 0u) << faults[0];
  }
}

TEST(JsonReader, files_are_refused_above_the_size_cap_and_when_unreadable) {
  TempDir dir;
  // The stream is a temporary, so it is flushed and closed at the end of the statement, before
  // anything is read back. The file holds 2002 bytes against a cap of 1000.
  std::ofstream(dir / "big.json") << "[" << std::string(2000, ' ') << "]";
  std::ofstream(dir / "ok.json") << R"({"a": [1, [2, [3]]]})";
  std::vector<std::string> faults;
  JsonReader reader("x.json", faults);
  EXPECT_FALSE(reader.parse_file(dir / "big.json", {.max_bytes = 1000}));
  EXPECT_FALSE(reader.parse_file(dir / "absent.json"));
  EXPECT_FALSE(reader.parse_file(dir.path()));  // a folder is not a file
  // The object counts as a level: the object, its array and the two arrays inside make 4, so a
  // limit of 3 refuses the file and 4 accepts it.
  EXPECT_FALSE(reader.parse_file(dir / "ok.json", {.max_depth = 3}));
  EXPECT_TRUE(reader.parse_file(dir / "ok.json", {.max_depth = 4}));
  // One reader served all five calls and its faults add up in call order; the successful last call
  // adds none.
  ASSERT_EQ(faults.size(), 4u);
  EXPECT_EQ(faults[0], "x.json: $: " + (dir / "big.json").string() + " is larger than 1000 bytes");
  EXPECT_EQ(faults[1].rfind("x.json: $: cannot open " + (dir / "absent.json").string(), 0), 0u) << faults[1];
  EXPECT_EQ(faults[2], "x.json: $: " + dir.path().string() + " is not a regular file (a directory)");
  EXPECT_EQ(faults[3], "x.json: $: nested deeper than 3 levels");
}

TEST(JsonReader, a_faulty_read_leaves_its_target_as_it_was) {
  std::vector<std::string> faults;
  JsonReader reader("w.json", faults);
  // Each value fails differently: a number too big for the target type, a wrong type, and an array
  // whose first element is good. Expecting v to remain (4, 4, 4) shows that the leading 1 is not
  // written before the fault at "a" is found.
  const Json node = Json::parse(R"({"n": 7000000000, "f": "x", "v": [1, "a", 3]})");
  int32_t n = 12;
  float f = 0.5f;
  engine::Vec3 v{4.0f};
  // No range is passed, so the limits of int32_t apply and appear in the fault.
  EXPECT_FALSE(reader.read(node, "", "n", n));
  EXPECT_FALSE(reader.read(node, "", "f", f));
  EXPECT_FALSE(reader.read(node, "", "v", v));
  EXPECT_EQ(n, 12);
  EXPECT_EQ(f, 0.5f);
  EXPECT_EQ(v, engine::Vec3(4.0f));
  EXPECT_EQ(faults.front(), "w.json: $.n: expected a whole number from -2147483648 to 2147483647, not 7000000000");
}

}  // namespace
