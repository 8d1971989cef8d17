#pragma once
// Platform services: the preference store, files of the data directory, analytics events,
// web downloads, image decoding, opening external addresses, the platform settings and the
// network services (reachability, the connectivity ping, remote settings).
// Owns what the game keeps on disk and fetches; knows nothing of game rules, drawing or input.
#include "engine/platform/analytics.hpp"
#include "engine/platform/data_files.hpp"
#include "engine/platform/external_opener.hpp"
#include "engine/platform/image_decode.hpp"
#include "engine/platform/network_services.hpp"
#include "engine/platform/network_status.hpp"
#include "engine/platform/ping.hpp"
#include "engine/platform/platform_services.hpp"
#include "engine/platform/platform_settings.hpp"
#include "engine/platform/prefs.hpp"
#include "engine/platform/reachability.hpp"
#include "engine/platform/remote_settings_store.hpp"
#include "engine/platform/web.hpp"
