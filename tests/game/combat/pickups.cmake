seawick_test(pickups_tests ${CMAKE_CURRENT_LIST_DIR}/pickups_test.cpp)
target_link_libraries(pickups_tests PRIVATE seawick_game)
