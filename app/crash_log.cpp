#include "app/crash_log.hpp"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "engine/core/log.hpp"

namespace {

constexpr int kSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
int g_log = -1;
char g_replay[4096] = "";
int g_replay_fd = -1;
char g_replay_end[256] = "";
struct sigaction g_previous[sizeof kSignals / sizeof kSignals[0]];
#if !defined(__EMSCRIPTEN__)
// A stack of its own, so that a stack overflow can still be logged.
alignas(16) char g_alt_stack[64 * 1024];
#endif

void Append(char* line, size_t& used, size_t capacity, const char* text) {
  size_t n = std::strlen(text);
  if (used + n >= capacity) n = capacity - used - 1;
  // The line is written by its length, so it needs no terminator.
  std::memcpy(line + used, text, n);  // NOLINT(bugprone-not-null-terminated-result)
  used += n;
}

void OnCrash(int signal) {
  if (g_log >= 0) {
    char line[4600];
    size_t used = 0;
    Append(line, used, sizeof line, "seawick crashed (");
#if defined(__GLIBC__)
    Append(line, used, sizeof line, sigabbrev_np(signal) ? sigabbrev_np(signal) : "signal");
#else
    (void)signal;
    Append(line, used, sizeof line, "signal");
#endif
    Append(line, used, sizeof line, g_replay[0] ? "); replay: " : "); no replay was being recorded");
    Append(line, used, sizeof line, g_replay);
    Append(line, used, sizeof line, "\n");
    ssize_t ignored = write(g_log, line, used);
    (void)ignored;
  }
  if (g_replay_fd >= 0 && g_replay_end[0]) {
    ssize_t ignored = write(g_replay_fd, g_replay_end, std::strlen(g_replay_end));
    (void)ignored;
  }
  // Hand the signal on to whoever had it before (the default, or a sanitizer's report).
  for (size_t i = 0; i < sizeof kSignals / sizeof kSignals[0]; ++i)
    if (kSignals[i] == signal) sigaction(signal, &g_previous[i], nullptr);
  raise(signal);
}

}  // namespace

void InstallCrashLog(const std::filesystem::path& data_dir) {
  std::error_code ec;
  const std::filesystem::path folder = data_dir / "logs";
  std::filesystem::create_directories(folder, ec);
  const std::filesystem::path file = folder / "seawick.log";
  g_log = open(file.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  if (g_log < 0) {
    engine::log_warning("crash log: cannot open " + file.string() + ": " + std::strerror(errno));
    return;
  }
#if !defined(__EMSCRIPTEN__)  // the browser has no signal stacks
  stack_t stack{};
  stack.ss_sp = g_alt_stack;
  stack.ss_size = sizeof g_alt_stack;
  sigaltstack(&stack, nullptr);
#endif
  struct sigaction action {};
  action.sa_handler = OnCrash;
  action.sa_flags = SA_ONSTACK;
  sigemptyset(&action.sa_mask);
  for (size_t i = 0; i < sizeof kSignals / sizeof kSignals[0]; ++i) sigaction(kSignals[i], &action, &g_previous[i]);
}

namespace {

// The handler may read `target` at any moment: the text is ended first and its first
// character put back last, so it reads either empty or whole.
void CopyForHandler(char* target, size_t capacity, std::string_view text) {
  const size_t n = std::min(text.size(), capacity - 1);
  target[0] = '\0';
  if (n == 0) return;
  std::memcpy(target + 1, text.data() + 1, n - 1);
  target[n] = '\0';
  target[0] = text[0];
}

}  // namespace

void SetCrashReplay(const std::filesystem::path& replay, int fd) {
  g_replay_fd = -1;
  CopyForHandler(g_replay_end, sizeof g_replay_end, "");
  CopyForHandler(g_replay, sizeof g_replay, replay.string());
  g_replay_fd = fd;
}

void SetCrashReplayEnd(std::string_view closing) { CopyForHandler(g_replay_end, sizeof g_replay_end, closing); }
