seawick_test(boat_ai_tests ${CMAKE_CURRENT_LIST_DIR}/boat_ai_test.cpp)
target_link_libraries(boat_ai_tests PRIVATE seawick_game)
