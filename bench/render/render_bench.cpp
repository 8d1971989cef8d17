// Frame cost of the renderer under the machine's GL (llvmpipe under Xvfb here): a battle at
// each quality level, and the busiest UI panel (layout and draw) over an empty sea.
#include <SDL2/SDL.h>
#include <benchmark/benchmark.h>
#include <epoxy/gl.h>
#include <time.h>

#include "engine/input/input.hpp"
#include "engine/render/render.hpp"
#include "engine/ui/ui.hpp"
#include "tests/render/battle_preview.hpp"

namespace {

namespace render = engine::render;
namespace ui = engine::ui;

render::Window* shared_window() {
  static std::unique_ptr<render::Window> window = [] {
    SDL_Init(SDL_INIT_VIDEO);
    std::string error;
    render::WindowConfig config;
    config.vsync = false;
    auto w = render::Window::open(config, error);
    if (!w) std::fprintf(stderr, "render_bench: %s\n", error.c_str());
    return w;
  }();
  return window.get();
}

bool install_renderer(engine::World& world, int quality, benchmark::State& state) {
  render::Window* window = shared_window();
  std::string error;
  auto renderer = window ? render::create_gl_renderer(*window, quality, error) : nullptr;
  if (!renderer) {
    state.SkipWithError("no OpenGL window (run under xvfb-run)");
    return false;
  }
  world.set_service<render::Renderer>(std::move(renderer));
  return true;
}

double thread_cpu_seconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// Real time per frame, and "main_cpu_ms": the main thread's own CPU time per frame (the
// software rasteriser's worker threads draw in parallel and are not counted there).
void frames(engine::World& world, benchmark::State& state) {
  for (int i = 0; i < 30; ++i) world.step(1.0 / 60.0);  // warm up: meshes, particles in flight
  double cpu = 0.0;
  for (auto _ : state) {
    const double before = thread_cpu_seconds();
    world.step(1.0 / 60.0);
    cpu += thread_cpu_seconds() - before;
    glFinish();  // count the drawing, not just its submission
    shared_window()->swap();
  }
  state.counters["main_cpu_ms"] = benchmark::Counter(cpu * 1e3 / double(std::max<int64_t>(1, state.iterations())));
  state.counters["units"] = double(world.find_with_tag("Enemy").size());
}

void BM_BattleFrame(benchmark::State& state) {
  engine::World world;
  world.emplace_service<engine::Input>();
  preview::register_scene(world);
  world.load_scene(preview::kScene);
  if (!install_renderer(world, int(state.range(0)), state)) return;
  frames(world, state);
  world.set_service<render::Renderer>(std::make_unique<render::NullRenderer>());
}
BENCHMARK(BM_BattleFrame)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_BattleStepWithoutRenderer(benchmark::State& state) {
  engine::World world;
  world.emplace_service<engine::Input>();
  preview::register_scene(world);
  world.load_scene(preview::kScene);
  for (auto _ : state) world.step(1.0 / 60.0);
}
BENCHMARK(BM_BattleStepWithoutRenderer)->Unit(benchmark::kMicrosecond);

// A store-like panel: a scroll view of 24 cards (image, name, price, buy button), a grid of
// 24 pack buttons, sliders and a header; about 200 elements with text.
void build_busy_panel(engine::World& world) {
  auto& canvas = ui::make_canvas(world, "Menu");
  auto& panel = ui::make_panel(canvas, "storePanel", {}, {0.05f, 0.1f, 0.2f, 0.95f});
  panel.get_component<ui::Rect>()->stretch();
  ui::make_text(panel, "title", {{0.5f, 0}, {0, 40}, {600, 60}}, "STORE", 48);
  auto& scroll = ui::make_scroll_view(panel, "cards", {{0.5f, 0.35f}, {0, 0}, {1200, 230}}, 24 * 190.0f);
  scroll.content->get_component<ui::LayoutGroup>()->spacing = 10;
  for (int i = 0; i < 24; ++i) {
    auto& card = ui::make_panel(*scroll.content, "card" + std::to_string(i), {{0, 0.5f}, {0, 0}, {180, 220}},
                                {0.2f, 0.3f, 0.45f, 1});
    ui::make_image(card, "icon", {{0.5f, 0.3f}, {0, 0}, {120, 80}}, {0.8f, 0.7f, 0.3f, 1});
    ui::make_text(card, "name", {{0.5f, 0.62f}, {0, 0}, {170, 30}}, "Patrol boat " + std::to_string(i), 20);
    ui::make_text(card, "price", {{0.5f, 0.75f}, {0, 0}, {170, 26}}, std::to_string(500 * (i + 1)) + " coins", 18);
    ui::make_button(card, "btnBuy", {{0.5f, 0.9f}, {0, 0}, {140, 34}}, "BUY");
  }
  for (int i = 0; i < 24; ++i) {
    const int column = i % 8, row = i / 8;
    auto& b = ui::make_button(
        panel, "pack" + std::to_string(i),
        {{0, 0}, {60.0f + float(column) * 150.0f, 430.0f + float(row) * 70.0f}, {140, 60}, {0, 0}},
        "Pack " + std::to_string(i));
    b.interactable = i % 5 != 0;
  }
  for (int i = 0; i < 3; ++i)
    ui::make_slider(panel, "slider" + std::to_string(i), {{0.5f, 0.95f}, {float(i - 1) * 400.0f, 0}, {300, 20}}, 0, 1)
        .set_value(0.3f * float(i + 1));
}

void BM_BusyPanelLayout(benchmark::State& state) {
  engine::World world;
  build_busy_panel(world);
  world.step(1.0 / 60.0);
  for (auto _ : state) {
    float sum = 0;
    for (engine::Object* element : ui::elements_in_draw_order(world)) sum += ui::compute_rect(*element).x;
    benchmark::DoNotOptimize(sum);
  }
  state.counters["elements"] = double(ui::elements_in_draw_order(world).size());
}
BENCHMARK(BM_BusyPanelLayout)->Unit(benchmark::kMicrosecond);

void BM_BusyPanelFrame(benchmark::State& state) {
  engine::World world;
  build_busy_panel(world);
  if (!install_renderer(world, 2, state)) return;
  frames(world, state);
  world.set_service<render::Renderer>(std::make_unique<render::NullRenderer>());
}
BENCHMARK(BM_BusyPanelFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
