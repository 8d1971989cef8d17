// Reachability in the browser: what navigator.onLine says (false only when the device has
// no network at all), unless offline play is set.
#include <emscripten/emscripten.h>

#include "engine/platform/platform_settings.hpp"
#include "engine/platform/reachability.hpp"

namespace engine {
namespace {

// JavaScript, kept as written: the formatter would split its === and !==.
// clang-format off
EM_JS(int, browser_online, (), { return (typeof navigator === 'undefined' || navigator.onLine) ? 1 : 0; });
// clang-format on

}  // namespace

NetworkReachability::NetworkReachability(const PlatformSettings& settings)
    : host_(settings.ping_host), port_(settings.ping_port), offline_(settings.network_offline) {}

bool NetworkReachability::reachable() const { return !offline_ && browser_online() != 0; }

}  // namespace engine
