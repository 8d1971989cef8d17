// Test helper: writes preferences from a separate process.
//   prefs_writer DIR counter N       writes "counter" = 1..N, printing each returned write
//   prefs_writer DIR keys PREFIX N   writes PREFIX0 .. PREFIX(N-1) = index
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "engine/platform/prefs.hpp"

int main(int argc, char* argv[]) {
  if (argc < 4) return 2;
  auto prefs = engine::Prefs::open(argv[1]);
  if (!prefs) return 3;
  std::string mode = argv[2];
  if (mode == "counter") {
    int count = std::atoi(argv[3]);
    for (int i = 1; i <= count; ++i) {
      prefs->set_int("counter", i);
      std::string line = std::to_string(i) + "\n";
      if (write(STDOUT_FILENO, line.data(), line.size()) != ssize_t(line.size())) return 4;
    }
    return 0;
  }
  if (mode == "keys" && argc == 5) {
    int count = std::atoi(argv[4]);
    for (int i = 0; i < count; ++i) prefs->set_int(std::string(argv[3]) + std::to_string(i), i);
    return 0;
  }
  return 2;
}
