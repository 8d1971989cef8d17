# Rendering: a battle frame at each quality level and the busiest UI panel. Needs a display:
#   xvfb-run -a -s "-screen 0 1280x720x24" build/release/bench/render_bench
add_executable(render_bench ${CMAKE_CURRENT_LIST_DIR}/render/render_bench.cpp
                            ${PROJECT_SOURCE_DIR}/tests/render/battle_preview.cpp)
seawick_configure_target(render_bench)
target_compile_definitions(render_bench PRIVATE SEAWICK_PREVIEW_CONTENT_DIR="${PROJECT_SOURCE_DIR}/content")
target_link_libraries(render_bench PRIVATE seawick_game seawick_engine_render seawick_engine_input seawick_engine_boat SDL2::SDL2 PkgConfig::EPOXY
                                           benchmark::benchmark benchmark::benchmark_main)
