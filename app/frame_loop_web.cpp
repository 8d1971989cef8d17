// The browser's frame loop: emscripten_set_main_loop calls one frame per animation frame,
// from the page's event loop after RunFrames has returned. Between frames the UI canvas
// follows the drawing buffer's shape (SDL sizes it to the page's canvas at the device's
// pixel ratio) and the frame rate follows the settings' cap.
//
// A frame is drawn after its update, and the browser shows what was drawn when the page's
// frame ends. A frame whose update wrote to the preference store (a payout, a purchase, a
// claim) is held back: the loop pauses, the data folder is copied into IndexedDB, and only
// when the copy is done is the frame drawn and the loop resumed, so nothing is on screen
// before it would survive the page closing. A failed copy is told once and the game goes
// on, its frames unheld for kRetryMs. The folder's other files (replays, logs) are copied
// in the background.
#include <emscripten/emscripten.h>

#include "app/frame_loop.hpp"
#include "app/page_world_web.hpp"
#include "engine/core/core.hpp"
#include "engine/render/render.hpp"
#include "engine/ui/ui.hpp"

// web/seawick_library.js
extern "C" int seawick_store_written();
extern "C" void seawick_sync_store(void (*done)(void* arg, int ok), void* arg);
extern "C" void seawick_copy_in_background();

namespace {

constexpr double kRetryMs = 5000.0;
constexpr float kFailureToastSeconds = 6.0f;
constexpr const char* kNotCopiedToast =
    "This browser did not save the latest progress: it may be lost when the page closes";

struct Loop {
  engine::World* world;
  engine::render::Window* window;
  std::function<bool()> frame;
  int width = 0, height = 0;
  int cap = -1;  // the frame rate cap the timing was set for
  bool drawn = false;
  bool more = true;           // false once the game has ended
  double no_hold_before = 0;  // after a failed copy: frames go on unheld until then (ms)
  bool failure_told = false;  // since the last copy that worked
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

// JavaScript, kept as written: the formatter would split its === and !==.
// clang-format off
EM_JS(void, note_drawn_frame, (double frame), { Module.lastDrawnFrame = frame; });
// clang-format on

// Draws the frame (the browser shows it when this task ends; the page's tests read its
// number as Module.lastDrawnFrame), then ends the run if the game has.
void Show(Loop& loop) {
  if (auto* renderer = loop.world->service<engine::render::Renderer>()) renderer->draw(*loop.world);
  note_drawn_frame(double(loop.world->time().frame_count));
  if (!loop.drawn) {
    loop.drawn = true;
    // JavaScript, kept as written: the formatter would split its === and !==.
    // clang-format off
    EM_ASM({
      if (Module.onFirstFrame) Module.onFirstFrame();
    });
    // clang-format on
  }
  if (loop.more) {
    FollowFrameRateCap(loop);
    return;
  }
  emscripten_cancel_main_loop();
  g_loop = nullptr;
  // JavaScript, kept as written: the formatter would split its === and !==.
  // clang-format off
  EM_ASM({
    if (Module.onGameEnded) Module.onGameEnded();
  });
  // clang-format on
}

void StoreCopied(void* arg, int ok) {
  auto& loop = *static_cast<Loop*>(arg);
  if (ok) {
    loop.failure_told = false;
  } else {
    loop.no_hold_before = emscripten_get_now() + kRetryMs;
    if (!loop.failure_told) engine::ui::Toasts::of(*loop.world).show(kNotCopiedToast, kFailureToastSeconds);
    loop.failure_told = true;
  }
  if (loop.more) emscripten_resume_main_loop();
  Show(loop);
}

void OneFrame(void* arg) {
  auto& loop = *static_cast<Loop*>(arg);
  const int width = loop.window->width(), height = loop.window->height();
  if (width != loop.width || height != loop.height) {
    loop.width = width;
    loop.height = height;
    engine::ui::set_canvas_for_window(*loop.world, width, height);
  }
  loop.more = loop.frame();
  if (seawick_store_written() && emscripten_get_now() >= loop.no_hold_before) {
    emscripten_pause_main_loop();
    seawick_sync_store(StoreCopied, &loop);
    return;
  }
  seawick_copy_in_background();
  Show(loop);
}

}  // namespace

engine::World* PageWorld() { return g_loop ? g_loop->world : nullptr; }

bool RunFrames(engine::World& world, engine::render::Window& window, const std::function<bool()>& frame) {
  static Loop loop{&world, &window, frame};
  g_loop = &loop;
  if (auto* renderer = world.service<engine::render::Renderer>()) renderer->set_draws_in_frame_end(false);
  // Not simulating an endless loop: that unwinds the caller's stack through its destructors.
  emscripten_set_main_loop_arg(OneFrame, &loop, 0, 0);
  return false;
}
