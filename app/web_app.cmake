# The browser build's executables (included from app/CMakeLists.txt under EMSCRIPTEN).
#   seawick       the page's game: content, the natively baked navigation meshes and the font
#                 preloaded into its file system; the store in IndexedDB at /data
#   seawick_node  the same game for node (headless runs, benchmarks): the host's files as they are
set(SEAWICK_NATIVE_BAKED_DIR "${PROJECT_SOURCE_DIR}/build/release/baked" CACHE PATH
    "The natively baked navigation meshes (a wasm bake orders its tiles differently)")
set(SEAWICK_WEB_FONT "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf")
set(seawick_web_link_options -sEXPORTED_RUNTIME_METHODS=callMain,FS
    "SHELL:--js-library ${PROJECT_SOURCE_DIR}/web/seawick_library.js")

add_executable(seawick main.cpp)
target_compile_definitions(seawick PRIVATE SEAWICK_CONTENT_DIR="/content" SEAWICK_BAKED_DIR="/baked"
                                           SEAWICK_VERSION="${PROJECT_VERSION}")
target_link_libraries(seawick PRIVATE seawick_app CLI11::CLI11)
seawick_configure_target(seawick)
# The page's functions (app/page_hooks_web.cpp), named so the linker keeps them.
set(seawick_page_functions _seawick_dump_state,_seawick_element_rect,_seawick_start_autopilot,_seawick_check_online,_seawick_online,_seawick_online_ping_ms)
target_link_options(seawick PRIVATE ${seawick_web_link_options} -lidbfs.js -sENVIRONMENT=web
                    -sEXPORTED_FUNCTIONS=_main,_malloc,_free,${seawick_page_functions}
                    "SHELL:--preload-file ${SEAWICK_CONTENT_DIR}@/content"
                    "SHELL:--preload-file ${SEAWICK_NATIVE_BAKED_DIR}/navmesh@/baked/navmesh"
                    "SHELL:--preload-file ${SEAWICK_WEB_FONT}@${SEAWICK_WEB_FONT}")

add_executable(seawick_node main.cpp)
target_compile_definitions(seawick_node PRIVATE SEAWICK_CONTENT_DIR="${SEAWICK_CONTENT_DIR}"
                                                SEAWICK_BAKED_DIR="${SEAWICK_NATIVE_BAKED_DIR}"
                                                SEAWICK_VERSION="${PROJECT_VERSION}")
target_link_libraries(seawick_node PRIVATE seawick_app CLI11::CLI11)
seawick_configure_target(seawick_node)
target_link_options(seawick_node PRIVATE ${seawick_web_link_options} -sEXPORTED_FUNCTIONS=_main,_malloc,_free
                    ${SEAWICK_WEB_NODE_FLAGS})
