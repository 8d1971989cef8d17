# How long the sea's navigation mesh takes to build, by sea size and cell size.
add_executable(nav_bench ${CMAKE_CURRENT_LIST_DIR}/nav_build_bench.cpp)
seawick_configure_target(nav_bench)
target_link_libraries(nav_bench PRIVATE seawick_engine_nav benchmark::benchmark)

# How a battle's island set-up grows with the number of islands.
add_executable(island_setup_bench ${CMAKE_CURRENT_LIST_DIR}/island_setup_bench.cpp)
seawick_configure_target(island_setup_bench)
target_link_libraries(island_setup_bench PRIVATE seawick_game)
