/*
 * Spawns the opener program for an address and remembers its pid until a wait that does not block
 * finds it finished. Finished children are collected before each new one starts and once more on
 * destruction, which does not wait for those still running.
 */
#include "engine/platform/external_opener.hpp"

#include <spawn.h>
#include <sys/wait.h>

#include <cstring>

#include "engine/core/log.hpp"

extern char** environ;

namespace engine {

ExternalOpener::~ExternalOpener() { reap(); }

bool ExternalOpener::open(std::string_view address) {
  reap();
  std::string program = program_;
  std::string argument(address);
  char* argv[] = {program.data(), argument.data(), nullptr};
  pid_t pid = 0;
  int rc = posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv, environ);
  if (rc != 0) {
    log_error("cannot open \"" + argument + "\": " + program + ": " + std::strerror(rc));
    return false;
  }
  children_.push_back(pid);
  return true;
}

void ExternalOpener::reap() {
  std::erase_if(children_, [](pid_t pid) {
    int status = 0;
    // waitpid gives 0 while the child runs, its pid once it has ended and -1 on error.
    return waitpid(pid, &status, WNOHANG) != 0;  // exited (or no longer ours)
  });
}

}  // namespace engine
