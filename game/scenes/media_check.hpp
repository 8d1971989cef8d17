#pragma once
// The check of the content folder's pictures and sounds: every PNG under ui/icons decodes
// (behind the decoder's own caps), every WAV under audio/ is a RIFF WAVE file with a PCM or
// float format and its sample data whole. Faults are "file: $: message".
#include <filesystem>
#include <string>
#include <vector>

void CheckContentMedia(const std::filesystem::path& content_dir, std::vector<std::string>& faults);
