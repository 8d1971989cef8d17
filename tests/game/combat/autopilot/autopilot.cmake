seawick_test(autopilot_tests ${CMAKE_CURRENT_LIST_DIR}/autopilot_test.cpp)
target_link_libraries(autopilot_tests PRIVATE seawick_game)
