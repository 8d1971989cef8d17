#pragma once
// Platform services: the preference store, files of the data directory, analytics events,
// web downloads, image decoding, opening external addresses and the platform settings.
// Owns what the game keeps on disk and fetches; knows nothing of game rules, drawing or input.
#include "engine/platform/analytics.hpp"
#include "engine/platform/data_files.hpp"
#include "engine/platform/external_opener.hpp"
#include "engine/platform/image_decode.hpp"
#include "engine/platform/platform_services.hpp"
#include "engine/platform/platform_settings.hpp"
#include "engine/platform/prefs.hpp"
#include "engine/platform/web.hpp"
