# The cross-promotion handlers and panels against a descriptor server on 127.0.0.1.
seawick_test(promotion_tests
  ${CMAKE_CURRENT_LIST_DIR}/cross_promotion_panels_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/handler_family_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/more_apps_handler_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/promo_handler_test.cpp
  ${CMAKE_CURRENT_LIST_DIR}/store_page_test.cpp
)
target_link_libraries(promotion_tests PRIVATE seawick_game PkgConfig::HTTPLIB PkgConfig::STB nlohmann_json::nlohmann_json)
target_compile_definitions(promotion_tests PRIVATE SEAWICK_CONTENT_DIR="${SEAWICK_CONTENT_DIR}"
                                                  SEAWICK_TEST_CONTENT_DIR="${PROJECT_SOURCE_DIR}/content")
