#pragma once
// Tests that run a helper program as a separate process (to kill it mid-write, or to run
// two at once): start it with its standard output on a pipe, wait for it, and check the
// store it leaves behind.
#include <signal.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

extern char** environ;

struct ChildProcess {
  pid_t pid = -1;  // -1 when it could not be started
  int out = -1;    // read end of the child's standard output
};

// argv[0] is the program's path.
inline ChildProcess SpawnWithOutput(std::vector<std::string> args) {
  std::vector<char*> argv;
  argv.reserve(args.size() + 1);
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  int pipe_fds[2];
  if (pipe(pipe_fds) != 0) return {};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, pipe_fds[1], STDOUT_FILENO);
  posix_spawn_file_actions_addclose(&actions, pipe_fds[0]);
  ChildProcess child;
  if (posix_spawn(&child.pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) child.pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  close(pipe_fds[1]);
  if (child.pid < 0) {
    close(pipe_fds[0]);
    return {};
  }
  child.out = pipe_fds[0];
  return child;
}

// The wait status of the child once it has ended.
inline int WaitForExit(pid_t pid) {
  int status = 0;
  waitpid(pid, &status, 0);
  return status;
}

// SQLite's own check of a database file: "ok" when it is whole; empty when the file cannot
// be opened (it is never created here).
inline std::string StoreIntegrity(const std::filesystem::path& file) {
  sqlite3* db = nullptr;
  std::string result;
  if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK)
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
