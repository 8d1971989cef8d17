// Functions the page calls between frames (index.html's Module.dumpState and friends): the
// state dump, where to tap, and for the page's tests the autopilot and the game's own
// connectivity check.
#include <emscripten/emscripten.h>

#include <string_view>

#include "app/page_world_web.hpp"
#include "app/state_dump.hpp"
#include "engine/core/core.hpp"
#include "engine/platform/network_status.hpp"
#include "engine/platform/ping.hpp"
#include "engine/ui/ui.hpp"
#include "game/ads/placement/check_internet_ping_seawick.hpp"
#include "game/autopilot/autopilot.hpp"

namespace {

// The last connectivity check's answer: -1 while it runs, else 1 online, 0 offline.
int g_online = -1;
int g_ping_ms = -1;

}  // namespace

// Writes the state dump (as --dump-state does at exit) to a file of the page's file system;
// 0 on success.
extern "C" EMSCRIPTEN_KEEPALIVE int seawick_dump_state(const char* path) {
  engine::World* world = PageWorld();
  if (!world) return 1;
  return WriteStateDump(*world, path) ? 0 : 1;
}

// Where an active UI element (a path such as "Canvas/mainPanel/btnPlay", or a name only one
// active object has) is on the page, as fractions of the canvas: x, y, width, height into
// out. 0 when found. The page's tests tap there as a finger would.
extern "C" EMSCRIPTEN_KEEPALIVE int seawick_element_rect(const char* target, float* out) {
  engine::World* world = PageWorld();
  if (!world) return 1;
  const std::string_view name(target);
  engine::Object* object = nullptr;
  if (name.find('/') != std::string_view::npos) {
    object = world->find_path(name);
  } else {
    const auto named = world->find_active_named(name);
    if (named.size() == 1) object = named.front();
  }
  if (!object || !object->active_in_hierarchy()) return 1;
  const engine::ui::ScreenRect rect = engine::ui::compute_rect(*object);
  const engine::Vec2 canvas = engine::ui::canvas_size(*world);
  out[0] = rect.x / canvas.x;
  out[1] = rect.y / canvas.y;
  out[2] = rect.width / canvas.x;
  out[3] = rect.height / canvas.y;
  return 0;
}

// Hands the player's boat to the autopilot (as --autopilot does from the start) from now on.
extern "C" EMSCRIPTEN_KEEPALIVE int seawick_start_autopilot() {
  engine::World* world = PageWorld();
  if (!world) return 1;
  InstallAutopilot(*world);
  return 0;
}

// Starts the check the game makes before an advert: a reachable network, then the scene's
// timed ping of the game's server. 0 when started, seawick_online() then answering; 1 when
// the scene has no ping or its ping is busy (an advert break's own check).
extern "C" EMSCRIPTEN_KEEPALIVE int seawick_check_online() {
  engine::World* world = PageWorld();
  if (!world) return 1;
  g_online = -1;
  g_ping_ms = -1;
  const auto* reachability = world->service<engine::Reachability>();
  if (!reachability || !reachability->reachable()) {
    g_online = 0;
    return 0;
  }
  if (!CheckInternetPing_Seawick::_instance || CheckInternetPing_Seawick::_instance->busy) return 1;
  CheckInternetPing_Seawick::_instance->CheckInternetConnection([](bool online, const engine::Ping& ping) {
    g_online = online ? 1 : 0;
    g_ping_ms = ping.time();
  });
  return 0;
}

// The last check's answer: -1 while it runs, 1 online, 0 offline.
extern "C" EMSCRIPTEN_KEEPALIVE int seawick_online() { return g_online; }

// The last check's ping in milliseconds; -1 when it failed or none ran.
extern "C" EMSCRIPTEN_KEEPALIVE int seawick_online_ping_ms() { return g_ping_ms; }
