#pragma once
// Whether a file that content names is there to be read, asked without any call that can
// throw: a name too long for the file system, a symlink loop or a link out of the content
// folder is a content fault like a missing file, never an abort.
#include <filesystem>
#include <optional>
#include <string>

// Nothing when content_dir / relative is a regular file inside content_dir; else why not:
// "no such file", "the name is too long", "a symlink loop", "not a regular file", "it
// leads out of the content folder" or the system's reason.
std::optional<std::string> ContentFileFault(const std::filesystem::path& content_dir,
                                            const std::filesystem::path& relative);

// A file name as a fault line shows it: a long one cut to its first 40 characters and its
// length, so the line stays readable on the content-error panel.
std::string ShownFileName(const std::string& name);
