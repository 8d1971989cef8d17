// --battles: several battles back to back in one process, across the modes, with a
// one-line summary at the end and the progress they earned in the store.
#include <gtest/gtest.h>

#include <cstdio>
#include <regex>

#include "engine/platform/prefs.hpp"
#include "tests/app/run_seawick.hpp"

namespace {

// Collects standard output only; the shell discards the error stream, so log lines there cannot
// upset the match on the summary.
std::string RunForOutput(const std::string& arguments, int& exit_code) {
  std::string command = std::string(SEAWICK_EXE) + " " + arguments + " 2>/dev/null";
  std::FILE* pipe = popen(command.c_str(), "r");
  std::string out;
  char buffer[4096];
  size_t n;
  while (pipe && (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
  // pclose waits for the program and gives its wait status, so it comes after the pipe is read to
  // its end.
  const int status = pipe ? pclose(pipe) : -1;
  // -1 stands for a pipe that did not open or a shell that did not exit normally.
  exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return out;
}

TEST(BattleSeries, plays_every_mode_back_to_back_and_sums_up_in_one_line) {
  TempDir dir;
  int exit_code = -1;
  const std::string out = RunForOutput("--headless --autopilot --battles 5 --data-dir " + dir.path().string(),
                                       exit_code);
  ASSERT_EQ(exit_code, 0) << out;
  std::smatch m;
  const std::regex summary(
      R"(^battles: (\d+), wins: (\d+), losses: (\d+), unfinished: (\d+), peak RSS: [0-9.]+ MiB\n$)");
  // The whole output must match, so one extra line fails the test.
  ASSERT_TRUE(std::regex_match(out, m, summary)) << out;
  EXPECT_EQ(std::stoi(m[1]), 5);
  EXPECT_EQ(std::stoi(m[2]) + std::stoi(m[3]) + std::stoi(m[4]), 5);
  EXPECT_GE(std::stoi(m[2]), 1) << "the autopilot wins the first career level";
  // Opened after the program has ended, so it sees what the run left on disk.
  auto prefs = engine::Prefs::open(dir.path());
  EXPECT_GT(prefs->get_int("Coins"), 0) << "the payouts of the battles reached the store";
  EXPECT_EQ(prefs->get_int("Mode"), 0) << "the fifth battle is career again";
}

TEST(BattleSeries, needs_a_headless_run) {
  TempDir dir;
  // Uses RunSeawick because the refusal is looked for in the errors, which RunForOutput drops.
  RunResult run = RunSeawick("--battles 2 --data-dir " + dir.path().string(), dir);
  EXPECT_EQ(run.exit_code, 2);
  EXPECT_NE(run.errors.find("--battles needs --headless"), std::string::npos) << run.errors;
}

}  // namespace
