/*
 * Separate writer processes work on one preference store, to test what a single process can't:
 * that finished writes survive a sudden kill, and that concurrent writers don't lose each other's
 * keys. The parent follows or waits for the children, then checks the integrity of the file and
 * opens it itself.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/prefs.hpp"
#include "tests/support/child_process.hpp"
#include "tests/support/temp_dir.hpp"

namespace {

ChildProcess spawn_writer(std::vector<std::string> args) {
  // The program path goes first, ahead of the arguments the test supplies.
  args.insert(args.begin(), PREFS_WRITER);
  return SpawnWithOutput(std::move(args));
}

TEST(PrefsProcess, a_write_that_returned_survives_sigkill_of_the_writer) {
  TempDir dir;
  ChildProcess child = spawn_writer({dir.path().string(), "counter", "1000000"});
  ASSERT_GT(child.pid, 0);
  std::string reported;
  long last = 0;
  bool killed = false;
  char buffer[4096];
  ssize_t n;
  // A pipe delivers arbitrary chunks, so text is gathered until it holds a full line. From
  // "2999\n3000\n30" the last complete number, 3000, is taken and "30" stays for the next read.
  // The loop ends when the child's end of the pipe closes.
  while ((n = read(child.out, buffer, sizeof buffer)) > 0) {
    reported.append(buffer, size_t(n));
    size_t end = reported.rfind('\n');
    if (end == std::string::npos) continue;
    size_t start = reported.rfind('\n', end - 1);
    last = std::stol(reported.substr(start == std::string::npos ? 0 : start + 1, end));
    reported.erase(0, end + 1);
    if (!killed && last >= 3000) {
      kill(child.pid, SIGKILL);
      killed = true;  // keep reading what the child reported before it died
    }
  }
  close(child.out);
  int status = WaitForExit(child.pid);
  // Death by signal proves the writer was stopped in mid-work and had not already counted to its
  // end.
  ASSERT_TRUE(WIFSIGNALED(status));
  ASSERT_GE(last, 3000);

  auto file = dir.path() / "prefs.sqlite3";
  EXPECT_EQ(StoreIntegrity(file), "ok");
  auto prefs = engine::Prefs::open(dir.path());
  ASSERT_TRUE(prefs);
  int32_t stored = prefs->get_int("counter");
  // The commit may land just before the child could report it.
  EXPECT_TRUE(stored == last || stored == last + 1) << "stored " << stored << ", last reported " << last;
}

TEST(PrefsProcess, two_processes_writing_at_once_keep_both_sets_of_keys) {
  TempDir dir;
  constexpr int kKeys = 400;
  ChildProcess a = spawn_writer({dir.path().string(), "keys", "a", std::to_string(kKeys)});
  ChildProcess b = spawn_writer({dir.path().string(), "keys", "b", std::to_string(kKeys)});
  ASSERT_GT(a.pid, 0);
  ASSERT_GT(b.pid, 0);
  close(a.out);
  close(b.out);
  int status_a = WaitForExit(a.pid), status_b = WaitForExit(b.pid);
  ASSERT_TRUE(WIFEXITED(status_a) && WEXITSTATUS(status_a) == 0);
  ASSERT_TRUE(WIFEXITED(status_b) && WEXITSTATUS(status_b) == 0);

  EXPECT_EQ(StoreIntegrity(dir.path() / "prefs.sqlite3"), "ok");
  auto prefs = engine::Prefs::open(dir.path());
  ASSERT_TRUE(prefs);
  // The prefixes keep the two key sets apart, so nothing may overwrite anything and exactly 800
  // entries must remain.
  EXPECT_EQ(prefs->entries().size(), size_t(2 * kKeys));
  for (int i = 0; i < kKeys; ++i) {
    // The default of -1 is never written, so a lost key can't pass for a stored value.
    EXPECT_EQ(prefs->get_int("a" + std::to_string(i), -1), i);
    EXPECT_EQ(prefs->get_int("b" + std::to_string(i), -1), i);
  }
}

}  // namespace
