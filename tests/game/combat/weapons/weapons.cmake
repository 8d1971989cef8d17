seawick_test(combat_weapons_tests ${CMAKE_CURRENT_LIST_DIR}/weapons_test.cpp)
target_link_libraries(combat_weapons_tests PRIVATE seawick_game)
seawick_test(aim_tests ${CMAKE_CURRENT_LIST_DIR}/aim_test.cpp)
target_link_libraries(aim_tests PRIVATE seawick_game)
