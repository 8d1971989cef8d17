#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "engine/platform/prefs.hpp"
#include "tests/support/temp_dir.hpp"

extern char** environ;

namespace {

struct Child {
  pid_t pid = -1;
  int out = -1;  // read end of the child's stdout
};

Child spawn_writer(std::vector<std::string> args) {
  args.insert(args.begin(), PREFS_WRITER);
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  int pipe_fds[2];
  if (pipe(pipe_fds) != 0) return {};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipe_fds[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, pipe_fds[0]);
  Child child;
  if (posix_spawn(&child.pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) child.pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  close(pipe_fds[1]);
  child.out = pipe_fds[0];
  return child;
}

int wait_exit(pid_t pid) {
  int status = 0;
  waitpid(pid, &status, 0);
  return status;
}

std::string integrity_check(const std::filesystem::path& file) {
  sqlite3* db = nullptr;
  sqlite3_open(file.c_str(), &db);
  std::string result;
  sqlite3_exec(
      db, "PRAGMA integrity_check",
      [](void* out, int, char** values, char**) {
        *static_cast<std::string*>(out) += values[0] ? values[0] : "";
        return 0;
      },
      &result, nullptr);
  sqlite3_close(db);
  return result;
}

TEST(PrefsProcess, a_write_that_returned_survives_sigkill_of_the_writer) {
  TempDir dir;
  Child child = spawn_writer({dir.path().string(), "counter", "1000000"});
  ASSERT_GT(child.pid, 0);
  std::string reported;
  long last = 0;
  bool killed = false;
  char buffer[4096];
  ssize_t n;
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
  int status = wait_exit(child.pid);
  ASSERT_TRUE(WIFSIGNALED(status));
  ASSERT_GE(last, 3000);

  auto file = dir.path() / "prefs.sqlite3";
  EXPECT_EQ(integrity_check(file), "ok");
  auto prefs = engine::Prefs::open(dir.path());
  ASSERT_TRUE(prefs);
  int32_t stored = prefs->get_int("counter");
  // The commit may land just before the child could report it.
  EXPECT_TRUE(stored == last || stored == last + 1) << "stored " << stored << ", last reported " << last;
}

TEST(PrefsProcess, two_processes_writing_at_once_keep_both_sets_of_keys) {
  TempDir dir;
  constexpr int kKeys = 400;
  Child a = spawn_writer({dir.path().string(), "keys", "a", std::to_string(kKeys)});
  Child b = spawn_writer({dir.path().string(), "keys", "b", std::to_string(kKeys)});
  ASSERT_GT(a.pid, 0);
  ASSERT_GT(b.pid, 0);
  close(a.out);
  close(b.out);
  int status_a = wait_exit(a.pid), status_b = wait_exit(b.pid);
  ASSERT_TRUE(WIFEXITED(status_a) && WEXITSTATUS(status_a) == 0);
  ASSERT_TRUE(WIFEXITED(status_b) && WEXITSTATUS(status_b) == 0);

  EXPECT_EQ(integrity_check(dir.path() / "prefs.sqlite3"), "ok");
  auto prefs = engine::Prefs::open(dir.path());
  ASSERT_TRUE(prefs);
  EXPECT_EQ(prefs->entries().size(), size_t(2 * kKeys));
  for (int i = 0; i < kKeys; ++i) {
    EXPECT_EQ(prefs->get_int("a" + std::to_string(i), -1), i);
    EXPECT_EQ(prefs->get_int("b" + std::to_string(i), -1), i);
  }
}

}  // namespace
