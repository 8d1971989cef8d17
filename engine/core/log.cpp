/*
 * Sends each line to stderr while echo is on, then to the sinks in the order they were added. One
 * process-wide state holds the sinks, the next id and the echo switch, and LogCapture works
 * through it by adding a sink for as long as it lives.
 */
#include "engine/core/log.hpp"

#include <algorithm>
#include <cstdio>
#include <utility>

namespace engine {
namespace {

struct LogState {
  std::vector<std::pair<int, LogSink>> sinks;
  int next_id = 1;
  bool echo = true;
};

LogState& state() {
  static LogState s;
  return s;
}

const char* level_name(LogLevel level) {
  switch (level) {
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
  }
  return "?";
}

}  // namespace

void log(LogLevel level, std::string_view line) {
  LogState& s = state();
  // A string_view need not end in a zero byte, so its length is passed as the precision.
  if (s.echo) std::fprintf(stderr, "[%s] %.*s\n", level_name(level), int(line.size()), line.data());
  // Copy: a sink may remove itself while being called.
  auto sinks = s.sinks;
  // A sink removed during this loop still gets the line; one added meanwhile waits for the next.
  for (auto& [id, sink] : sinks) sink(level, line);
}

int add_log_sink(LogSink sink) {
  LogState& s = state();
  s.sinks.emplace_back(s.next_id, std::move(sink));
  return s.next_id++;
}

void remove_log_sink(int id) {
  auto& sinks = state().sinks;
  std::erase_if(sinks, [id](const auto& entry) { return entry.first == id; });
}

void set_log_echo(bool on) { state().echo = on; }

// The echo state is saved before it is changed, so nested captures restore it correctly when they
// end in reverse order.
LogCapture::LogCapture(bool silence_echo) : restore_echo_(state().echo) {
  sink_id_ = add_log_sink([this](LogLevel, std::string_view line) { lines_.emplace_back(line); });
  if (silence_echo) set_log_echo(false);
}

LogCapture::~LogCapture() {
  remove_log_sink(sink_id_);
  set_log_echo(restore_echo_);
}

bool LogCapture::contains(std::string_view fragment) const {
  return std::any_of(lines_.begin(), lines_.end(),
                     [&](const std::string& l) { return l.find(fragment) != std::string::npos; });
}

int LogCapture::count(std::string_view exact_line) const {
  return int(std::count(lines_.begin(), lines_.end(), exact_line));
}

}  // namespace engine
