#pragma once
// The engine log: one line per call, to every installed sink (stderr by default).
// LogCapture collects lines for tests and can silence the echo while it lives.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

void log(LogLevel level, std::string_view line);
inline void log_info(std::string_view line) { log(LogLevel::Info, line); }
inline void log_warning(std::string_view line) { log(LogLevel::Warning, line); }
inline void log_error(std::string_view line) { log(LogLevel::Error, line); }

using LogSink = std::function<void(LogLevel, std::string_view)>;
int add_log_sink(LogSink sink);
void remove_log_sink(int id);
// Whether lines are echoed to stderr (on by default; captures in tests turn it off).
void set_log_echo(bool on);

class LogCapture {
 public:
  explicit LogCapture(bool silence_echo = true);
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  const std::vector<std::string>& lines() const { return lines_; }
  bool contains(std::string_view fragment) const;
  int count(std::string_view exact_line) const;
  void clear() { lines_.clear(); }

 private:
  std::vector<std::string> lines_;
  int sink_id_;
  bool restore_echo_;
};

}  // namespace engine
