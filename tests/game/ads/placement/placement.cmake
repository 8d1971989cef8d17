# The advert placements at the game's breaks, in process.
seawick_test(ads_tests
  ${CMAKE_CURRENT_LIST_DIR}/ad_placements_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/advert_break_battle_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/adscaller_test.cpp
)
target_link_libraries(ads_tests PRIVATE seawick_game nlohmann_json::nlohmann_json)
target_compile_definitions(ads_tests PRIVATE SEAWICK_CONTENT_DIR="${SEAWICK_CONTENT_DIR}"
                                            SEAWICK_TEST_CONTENT_DIR="${PROJECT_SOURCE_DIR}/content")

# The advert components on both local ad networks, in process.
seawick_test(advert_tests
  ${CMAKE_CURRENT_LIST_DIR}/advert_components_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/rewarded_ads_test.cpp
)
target_link_libraries(advert_tests PRIVATE seawick_game)
target_compile_definitions(advert_tests PRIVATE SEAWICK_CONTENT_DIR="${SEAWICK_CONTENT_DIR}")

# The adverts through the real executable.
seawick_test(advert_executable_tests
  ${CMAKE_CURRENT_LIST_DIR}/ad_breaks_executable_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/ads_executable_test.cpp
)
target_link_libraries(advert_executable_tests PRIVATE seawick_engine_core nlohmann_json::nlohmann_json)
target_compile_definitions(advert_executable_tests PRIVATE SEAWICK_EXE="$<TARGET_FILE:seawick>"
                                                       SEAWICK_CONTENT_DIR="${PROJECT_SOURCE_DIR}/content")
add_dependencies(advert_executable_tests seawick)

# An advert's call to action in a battle, through the real executable.
seawick_test(battle_advert_executable_tests ${CMAKE_CURRENT_LIST_DIR}/battle_adverts_executable_test.cpp)
target_link_libraries(battle_advert_executable_tests PRIVATE seawick_engine_platform nlohmann_json::nlohmann_json)
target_compile_definitions(battle_advert_executable_tests PRIVATE SEAWICK_EXE="$<TARGET_FILE:seawick>"
                                                              SEAWICK_CONTENT_DIR="${PROJECT_SOURCE_DIR}/content")
add_dependencies(battle_advert_executable_tests seawick)
