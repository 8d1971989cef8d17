#pragma once
// Opening an external address (a store page) with the desktop's opener program, spawned
// directly with the address as its one argument: no shell ever sees the address.
// Implemented: spawning and reaping the opener. Not implemented: knowing whether the
// address was shown (the opener reports nothing back).
#include <sys/types.h>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/world.hpp"

namespace engine {

class ExternalOpener : public System {
 public:
  explicit ExternalOpener(std::string program = "xdg-open") : program_(std::move(program)) {}
  ~ExternalOpener() override;

  // False (and an error line) when the program cannot be started.
  bool open(std::string_view address);
  // Collects openers that have exited so none stays a zombie.
  void frame_begin(World&) override { reap(); }
  const std::string& program() const { return program_; }

 private:
  void reap();
  std::string program_;
  std::vector<pid_t> children_;
};

}  // namespace engine
