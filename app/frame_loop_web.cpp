// The browser's frame loop: emscripten_set_main_loop calls one frame per animation frame,
// from the page's event loop after RunFrames has returned. Between frames the UI canvas
// follows the drawing buffer's shape (SDL sizes it to the page's canvas at the device's
// pixel ratio) and the frame rate follows the settings' cap; after each frame the data
// folder's changes are copied into IndexedDB. The page reads the state through
// seawick_dump_state and finds where to tap through seawick_element_rect.
#include <emscripten/emscripten.h>

#include "app/frame_loop.hpp"
#include "app/state_dump.hpp"
#include "engine/core/core.hpp"
#include "engine/render/render.hpp"
#include "engine/ui/ui.hpp"

extern "C" void seawick_sync_store();  // web/seawick_library.js

namespace {

struct Loop {
  engine::World* world;
  engine::render::Window* window;
  std::function<bool()> frame;
  int width = 0, height = 0;
  int cap = -1;  // the frame rate cap the timing was set for
  bool drawn = false;
};

// The settings' frame rate cap as a whole number of display refreshes per frame (displays
// refresh at 60 Hz or a multiple): 30 a second draws every other refresh.
void FollowFrameRateCap(Loop& loop) {
  const auto* renderer = loop.world->service<engine::render::Renderer>();
  const int cap = renderer ? renderer->frame_rate_cap() : 0;
  if (cap == loop.cap) return;
  loop.cap = cap;
  emscripten_set_main_loop_timing(EM_TIMING_RAF, cap > 0 && cap < 60 ? (60 + cap / 2) / cap : 1);
}
Loop* g_loop = nullptr;

void OneFrame(void* arg) {
  auto& loop = *static_cast<Loop*>(arg);
  const int width = loop.window->width(), height = loop.window->height();
  if (width != loop.width || height != loop.height) {
    loop.width = width;
    loop.height = height;
    engine::ui::set_canvas_for_window(*loop.world, width, height);
  }
  const bool more = loop.frame();
  if (more) FollowFrameRateCap(loop);
  // What the frame wrote to the store goes to IndexedDB before the page can be closed.
  seawick_sync_store();
  if (!loop.drawn) {
    loop.drawn = true;
    EM_ASM({
      if (Module.onFirstFrame) Module.onFirstFrame();
    });
  }
  if (more) return;
  emscripten_cancel_main_loop();
  g_loop = nullptr;
  EM_ASM({
    if (Module.onGameEnded) Module.onGameEnded();
  });
}

}  // namespace

// Writes the state dump (as --dump-state does at exit) to a file of the page's file system;
// 0 on success.
extern "C" EMSCRIPTEN_KEEPALIVE int seawick_dump_state(const char* path) {
  if (!g_loop) return 1;
  return WriteStateDump(*g_loop->world, path) ? 0 : 1;
}

// Where an active UI element (a path such as "Canvas/mainPanel/btnPlay", or a name only one
// active object has) is on the page, as fractions of the canvas: x, y, width, height into
// out. 0 when found. The page's tests tap there as a finger would.
extern "C" EMSCRIPTEN_KEEPALIVE int seawick_element_rect(const char* target, float* out) {
  if (!g_loop) return 1;
  const std::string_view name(target);
  engine::Object* object = nullptr;
  if (name.find('/') != std::string_view::npos) {
    object = g_loop->world->find_path(name);
  } else {
    const auto named = g_loop->world->find_active_named(name);
    if (named.size() == 1) object = named.front();
  }
  if (!object || !object->active_in_hierarchy()) return 1;
  const engine::ui::ScreenRect rect = engine::ui::compute_rect(*object);
  const engine::Vec2 canvas = engine::ui::canvas_size(*g_loop->world);
  out[0] = rect.x / canvas.x;
  out[1] = rect.y / canvas.y;
  out[2] = rect.width / canvas.x;
  out[3] = rect.height / canvas.y;
  return 0;
}

bool RunFrames(engine::World& world, engine::render::Window& window, const std::function<bool()>& frame) {
  static Loop loop{&world, &window, frame};
  g_loop = &loop;
  // Not simulating an endless loop: that unwinds the caller's stack through its destructors.
  emscripten_set_main_loop_arg(OneFrame, &loop, 0, 0);
  return false;
}
