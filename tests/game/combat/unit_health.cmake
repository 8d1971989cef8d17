seawick_test(unit_health_tests ${CMAKE_CURRENT_LIST_DIR}/unit_health_test.cpp)
target_link_libraries(unit_health_tests PRIVATE seawick_game)
target_compile_definitions(unit_health_tests PRIVATE SEAWICK_TEST_CONTENT_DIR="${PROJECT_SOURCE_DIR}/content")
