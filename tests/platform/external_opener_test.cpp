/*
 * Checks that an address is handed to an outside program as one argument, never interpreted by a
 * shell, and that a program which cannot be started gives false and a log line naming it. A small
 * script plays the opener and writes down what it received.
 */
#include "engine/platform/external_opener.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <fstream>
#include <thread>

#include "engine/core/log.hpp"
#include "engine/platform/data_files.hpp"
#include "tests/support/temp_dir.hpp"

namespace {
using namespace std::chrono_literals;

TEST(ExternalOpener, the_address_reaches_the_opener_as_one_untouched_argument) {
  TempDir dir;
  auto record = dir.path() / "opened.txt";
  auto script = dir.path() / "opener.sh";
  // The script writes under a temporary name and then renames, so the polling loop below cannot
  // read a half-written record.
  std::ofstream(script) << "#!/bin/sh\nprintf '%s|%s' \"$#\" \"$1\" > '" << record.string() << ".tmp'\nmv '"
                        << record.string() << ".tmp' '" << record.string() << "'\n";
  chmod(script.c_str(), 0755);

  engine::ExternalOpener opener(script.string());
  const std::string address = "https://play.google.com/store/apps/details?id=a b;$(touch x)`id`&q='\"";
  ASSERT_TRUE(opener.open(address));
  // The script may still be running when open returns, so the test waits for its record, up to ten
  // seconds.
  auto deadline = std::chrono::steady_clock::now() + 10s;
  while (!engine::file_exists(record) && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(5ms);
  EXPECT_EQ(engine::read_all_text(record, 1024), "1|" + address);
  EXPECT_FALSE(engine::file_exists(dir.path() / "x"));
}

TEST(ExternalOpener, a_missing_opener_program_is_reported) {
  engine::LogCapture log;
  engine::ExternalOpener opener("seawick-no-such-opener-program");
  EXPECT_FALSE(opener.open("https://example.org/"));
  EXPECT_TRUE(log.contains("seawick-no-such-opener-program"));
}

}  // namespace
