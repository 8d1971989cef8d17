add_executable(core_bench ${CMAKE_CURRENT_LIST_DIR}/core_bench.cpp)
seawick_configure_target(core_bench)
target_link_libraries(core_bench PRIVATE seawick_engine_core benchmark::benchmark benchmark::benchmark_main)
