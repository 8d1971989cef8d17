/*
 * Checks the helpers that map names into the data folder and read, write, append to and delete
 * files there. Tests that touch the disk work in a TempDir of their own. Failures come back as an
 * empty or false result, with a message naming the path when the caller passes an error string.
 * Reads take a size cap, and a file over it is refused rather than cut short.
 */
#include "engine/platform/data_files.hpp"

#include <sys/stat.h>

#include <fstream>

#include <gtest/gtest.h>

#include "tests/support/temp_dir.hpp"

namespace {
namespace fs = std::filesystem;

TEST(DataFiles, only_plain_file_names_map_into_the_data_directory) {
  const fs::path dir = "/data";
  EXPECT_EQ(engine::data_file_path(dir, "icon_Ads.json"), dir / "icon_Ads.json");
  // Leading dots alone are harmless to the mapping: only the exact names "." and ".." are refused.
  EXPECT_EQ(engine::data_file_path(dir, "..hidden"), dir / "..hidden");
  using namespace std::string_view_literals;
  // The sv suffix keeps the full length, so the name with a zero byte arrives as three characters.
  // As a plain C string it would end after "a", which is a valid name.
  for (std::string_view bad : {""sv, "."sv, ".."sv, "../x"sv, "a/b"sv, "/etc/passwd"sv, "a\0b"sv})
    EXPECT_FALSE(engine::data_file_path(dir, bad)) << bad;
}

TEST(DataFiles, text_and_bytes_round_trip_and_a_write_replaces_the_whole_file) {
  TempDir dir;
  fs::path text_file = dir.path() / "cache.json";
  ASSERT_TRUE(engine::write_all_text(text_file, "a much longer first version of the file"));
  // Shorter than the first text, so an overwrite that did not drop the old tail would show in the
  // comparison.
  ASSERT_TRUE(engine::write_all_text(text_file, "short"));
  EXPECT_EQ(engine::read_all_text(text_file, 64), "short");

  // The zero byte and 0xff would expose any handling as a C string or as text.
  const std::vector<uint8_t> bytes{0x89, 'P', 'N', 'G', 0, 0xff};
  fs::path icon = dir.path() / "icon0.png";
  ASSERT_TRUE(engine::write_all_bytes(icon, bytes));
  EXPECT_EQ(engine::read_all_bytes(icon, 64), bytes);
  EXPECT_TRUE(engine::file_exists(icon));

  // Nothing but the two targets is left in the folder.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 2);
}

TEST(DataFiles, missing_files_and_failed_writes_report_the_path) {
  TempDir dir;
  std::string error;
  EXPECT_FALSE(engine::read_all_text(dir.path() / "absent.json", 64, error));
  EXPECT_NE(error.find("absent.json"), std::string::npos);
  EXPECT_FALSE(engine::file_exists(dir.path() / "absent.json"));
  EXPECT_FALSE(engine::file_exists(dir.path()));  // a folder is not a file

  // Writing does not create missing parent folders; callers must make them first.
  EXPECT_FALSE(engine::write_all_text(dir.path() / "no" / "such" / "dir.json", "x", error));
  EXPECT_NE(error.find("dir.json"), std::string::npos);
  EXPECT_FALSE(engine::append_text(dir.path() / "no" / "log.jsonl", "x", error));
}

TEST(DataFiles, delete_removes_a_file_and_accepts_one_already_gone) {
  TempDir dir;
  fs::path file = dir.path() / "IconAds_3.png";
  ASSERT_TRUE(engine::write_all_text(file, "x"));
  EXPECT_TRUE(engine::delete_file(file));
  EXPECT_FALSE(engine::file_exists(file));
  // A file that is already gone counts as success, so deleting twice is no error.
  EXPECT_TRUE(engine::delete_file(file));
}

TEST(DataFiles, appends_add_to_the_end) {
  TempDir dir;
  fs::path file = dir.path() / "log.jsonl";
  // The file does not exist yet: the first append creates it.
  ASSERT_TRUE(engine::append_text(file, "one\n"));
  ASSERT_TRUE(engine::append_text(file, "two\n"));
  EXPECT_EQ(engine::read_all_text(file, 64), "one\ntwo\n");
}

// What can stand in a data folder in place of a file: each is refused with a message that
// names the path, without blocking and without reading past the cap.
TEST(DataFiles, a_fifo_device_directory_or_huge_file_is_refused_with_a_message) {
  TempDir dir;
  const fs::path fifo = dir.path() / "cache.json", folder = dir.path() / "folder.json", huge = dir.path() / "huge.json",
                 grown = dir.path() / "grown.json";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
  fs::create_directory(folder);
  // Sparse: a terabyte on paper, nothing on disk.
  { std::ofstream(huge.string()); }
  fs::resize_file(huge, uintmax_t(1) << 40);
  ASSERT_TRUE(engine::write_all_text(grown, std::string(100, 'x')));
  const struct {
    fs::path path;
    const char* expected;
  } cases[] = {
      {fifo, "is not a regular file (a FIFO)"},
      {"/dev/zero", "is not a regular file (a device)"},
      {folder, "is not a regular file (a directory)"},
      {huge, "is larger than 4096 bytes"},
      {grown, "is larger than 64 bytes"},
  };
  for (const auto& c : cases) {
    std::string error;
    // The cap has to match the number in the expected message: 64 for the 100-byte file, 4096 for
    // the rest. A plain blocking open of the FIFO would wait for a writer that never comes, so a
    // mistake there hangs the test instead of failing it.
    EXPECT_FALSE(engine::read_all_bytes(c.path, c.path == grown ? 64 : 4096, error)) << c.path;
    EXPECT_NE(error.find(c.path.string()), std::string::npos) << error;
    EXPECT_NE(error.find(c.expected), std::string::npos) << error;
  }
}

}  // namespace
