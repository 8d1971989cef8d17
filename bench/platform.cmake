# Platform services: durable preference writes and reads.
add_executable(platform_bench ${CMAKE_CURRENT_LIST_DIR}/platform/prefs_bench.cpp)
seawick_configure_target(platform_bench)
target_link_libraries(platform_bench PRIVATE seawick_engine_platform benchmark::benchmark benchmark::benchmark_main)
