/*
 * Tests run the game through the shell, wait for it to exit, then read back the files it left in
 * their TempDir as text or JSON.
 */
#pragma once
// Runs the real seawick executable and collects its exit code and standard error.
#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "tests/support/temp_dir.hpp"

struct RunResult {
  int exit_code = -1;
  std::string errors;
};

// env goes in front of the command as shell assignments, so it holds for this run only. A later
// run in the same directory overwrites stderr.txt.
inline RunResult RunSeawick(const std::string& arguments, const TempDir& dir, const std::string& env = "") {
  std::filesystem::path err = dir / "stderr.txt";
  std::string command = env + " " + std::string(SEAWICK_EXE) + " " + arguments + " 2>" + err.string() + " >/dev/null";
  int status = std::system(command.c_str());
  RunResult result;
  result.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  std::ifstream in(err);
  std::stringstream text;
  text << in.rdbuf();
  result.errors = text.str();
  return result;
}

inline void WriteFile(const std::filesystem::path& file, const std::string& text) { std::ofstream(file) << text; }

inline std::string ReadText(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Text that does not parse gives a discarded value instead of an exception.
inline nlohmann::json ReadJson(const std::filesystem::path& file) {
  std::ifstream in(file);
  return nlohmann::json::parse(in, nullptr, false);
}
