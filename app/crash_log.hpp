#pragma once
// On a crash (abort, or a fatal signal such as a segmentation fault) one line goes to
// DATA_DIR/logs/seawick.log naming the signal and the replay of the run, so that a player
// can send both. The line is written from the signal handler with no allocation.
#include <filesystem>
#include <string_view>

// Opens the log and installs the handlers; a log that cannot be opened is reported once
// and crashes then go unlogged.
void InstallCrashLog(const std::filesystem::path& data_dir);

// The replay being written now (empty: none) and its open file descriptor: the crash line
// names it, and the handler ends it with the text last given to SetCrashReplayEnd, so that
// the replay stops where the crash came.
void SetCrashReplay(const std::filesystem::path& replay, int fd);
void SetCrashReplayEnd(std::string_view closing);
