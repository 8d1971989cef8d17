/*
 * Checks how settings/platform.json under a given folder becomes a PlatformSettings. Fields are
 * judged one by one: a good value replaces the default, while a bad one is logged with its JSON
 * path and leaves the default in place. A file that cannot be used as a whole gives the defaults
 * and a message. Loading always yields usable settings, so faults show only in the log, and the
 * tests set up a LogCapture before they load.
 */
#include "engine/platform/platform_settings.hpp"

#include <gtest/gtest.h>

#include "engine/core/log.hpp"
#include "engine/platform/data_files.hpp"
#include "tests/support/temp_dir.hpp"

namespace {

TEST(PlatformSettings, fields_of_the_file_replace_the_defaults) {
  TempDir dir;
  // The loader looks in this subfolder, and write_all_text does not create folders itself.
  std::filesystem::create_directories(dir.path() / "settings");
  ASSERT_TRUE(engine::write_all_text(dir.path() / "settings/platform.json",
                                     R"({"app_identifier": "com.example.game", "opener": "/bin/true",
                                         "download_timeout_seconds": 2.5, "text_max_bytes": 100})"));
  engine::LogCapture log;
  auto settings = engine::load_platform_settings(dir.path());
  EXPECT_TRUE(log.lines().empty());
  EXPECT_EQ(settings.app_identifier, "com.example.game");
  EXPECT_EQ(settings.opener, "/bin/true");
  EXPECT_EQ(settings.download_timeout_seconds, 2.5);
  EXPECT_EQ(settings.text_max_bytes, 100u);
  // Absent from the file, so the default stays, and the empty log above shows that a missing field
  // is no fault.
  EXPECT_EQ(settings.store_web_address, "https://play.google.com");
}

TEST(PlatformSettings, bad_fields_are_named_and_keep_their_defaults) {
  TempDir dir;
  std::filesystem::create_directories(dir.path() / "settings");
  ASSERT_TRUE(engine::write_all_text(dir.path() / "settings/platform.json",
                                     R"({"app_identifier": 7, "text_max_bytes": -1, "image_max_side": "big"})"));
  engine::LogCapture log;
  auto settings = engine::load_platform_settings(dir.path());
  EXPECT_TRUE(log.contains("settings/platform.json: $.app_identifier: expected a string"));
  // Here the type is right and the range is wrong. The limit is an unsigned size, in which -1
  // would turn into an enormous number, so the value has to be refused rather than converted.
  EXPECT_TRUE(
      log.contains("settings/platform.json: $.text_max_bytes: expected a number from 0.001 to 1073741824, not -1"));
  EXPECT_TRUE(log.contains("settings/platform.json: $.image_max_side: expected a number"));
  // Compared with a fresh PlatformSettings, so changing a default does not break this test.
  EXPECT_EQ(settings.app_identifier, engine::PlatformSettings{}.app_identifier);
  EXPECT_EQ(settings.text_max_bytes, engine::PlatformSettings{}.text_max_bytes);
}

TEST(PlatformSettings, the_ping_takes_an_address_not_a_name_and_remote_settings_an_http_address) {
  TempDir dir;
  std::filesystem::create_directories(dir.path() / "settings");
  ASSERT_TRUE(engine::write_all_text(dir.path() / "settings/platform.json",
                                     R"({"ping_host": "dns.example.org", "ping_port": 70000,
                                         "remote_settings_address": "file:///etc/passwd", "network_offline": "yes"})"));
  engine::LogCapture log;
  auto settings = engine::load_platform_settings(dir.path());
  EXPECT_TRUE(log.contains("$.ping_host: expected a numeric IPv4 or IPv6 address, not \"dns.example.org\""));
  // 70000 is a number but lies above 65535, the highest port there is.
  EXPECT_TRUE(log.contains("$.ping_port"));
  // A file address is well formed; it is the scheme that gets it refused.
  EXPECT_TRUE(log.contains("$.remote_settings_address: expected an http or https address"));
  // The string "yes" is not taken for true, so play stays online.
  EXPECT_TRUE(log.contains("$.network_offline"));
  const engine::PlatformSettings defaults;
  EXPECT_EQ(settings.ping_host, defaults.ping_host);
  EXPECT_EQ(settings.ping_port, defaults.ping_port);
  EXPECT_EQ(settings.remote_settings_address, "");
  EXPECT_FALSE(settings.network_offline);

  ASSERT_TRUE(engine::write_all_text(dir.path() / "settings/platform.json",
                                     R"({"ping_host": "::1", "ping_port": 8080, "network_offline": true,
                                         "remote_settings_address": "https://example.org/remote.json"})"));
  // Drops the messages of the first load, which would otherwise fail the check for an empty log.
  log.clear();
  settings = engine::load_platform_settings(dir.path());
  EXPECT_TRUE(log.lines().empty());
  // The IPv6 loopback, showing that both address families are accepted.
  EXPECT_EQ(settings.ping_host, "::1");
  EXPECT_EQ(settings.ping_port, 8080);
  EXPECT_TRUE(settings.network_offline);
  EXPECT_EQ(settings.remote_settings_address, "https://example.org/remote.json");
}

TEST(PlatformSettings, a_missing_or_broken_file_gives_the_defaults_with_a_message) {
  TempDir dir;
  engine::LogCapture log;
  // Nothing has been written yet, not even the settings folder, so this is the missing-file case.
  EXPECT_EQ(engine::load_platform_settings(dir.path()).opener, "xdg-open");
  EXPECT_TRUE(log.contains("settings/platform.json"));
  std::filesystem::create_directories(dir.path() / "settings");
  ASSERT_TRUE(engine::write_all_text(dir.path() / "settings/platform.json", "{ broken"));
  log.clear();
  EXPECT_EQ(engine::load_platform_settings(dir.path()).download_timeout_seconds, 10.0);
  // The bare $ is the root of the document: the fault concerns the whole file, not one field.
  EXPECT_TRUE(log.contains("settings/platform.json: $: not valid JSON"));
  // Valid JSON, so it passes the parser and is refused only because its root is an array.
  ASSERT_TRUE(engine::write_all_text(dir.path() / "settings/platform.json", "[1]"));
  log.clear();
  EXPECT_EQ(engine::load_platform_settings(dir.path()).opener, "xdg-open");
  EXPECT_TRUE(log.contains("not a JSON object"));
}

TEST(PlatformSettings, the_shipped_settings_file_reads_without_faults) {
  engine::LogCapture log;
  auto settings = engine::load_platform_settings(SEAWICK_CONTENT_DIR);
  // A bad value put into the shipped file would be logged by the loader and fail here.
  EXPECT_TRUE(log.lines().empty());
  // The text limit is 1048576 bytes (1 MiB) and the one for raw bytes four times that. Whoever
  // changes the shipped limits must change these lines too.
  EXPECT_EQ(settings.text_max_bytes, size_t(1) << 20);
  EXPECT_EQ(settings.bytes_max_bytes, size_t(4) << 20);
  EXPECT_EQ(settings.download_timeout_seconds, 10.0);
}

}  // namespace
