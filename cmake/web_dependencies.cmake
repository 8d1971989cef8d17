# The browser build: the libraries scripts/web.sh built from Debian's sources with emscripten
# (SEAWICK_WEB_LIBS), and the header-only ones from the host's /usr/include, each exposed
# under the target names the native build uses.
if(NOT SEAWICK_WEB_LIBS)
  message(FATAL_ERROR "The browser build needs SEAWICK_WEB_LIBS (scripts/web.sh sets it)")
endif()
enable_language(C)
# The game catches exceptions (content parsing among others): wasm's own exception handling.
add_compile_options(-fwasm-exceptions)
add_link_options(-fwasm-exceptions)
set(SEAWICK_WEB_FLAGS -sMAX_WEBGL_VERSION=2 -sMIN_WEBGL_VERSION=2 -sALLOW_MEMORY_GROWTH=1 -sFETCH=1)
add_link_options(${SEAWICK_WEB_FLAGS})  # every program links the platform's browser variants
# Programs run by node (tests, headless runs): the host's files and environment as they are.
set(SEAWICK_WEB_NODE_FLAGS -sNODERAWFS=1 -sENVIRONMENT=node "SHELL:--pre-js ${PROJECT_SOURCE_DIR}/web/node_env.js")

# Only the named header-only libraries of the host, never its whole include folder (its C
# library headers would shadow emscripten's).
set(SEAWICK_HOST_HEADERS "${CMAKE_BINARY_DIR}/host-headers")
file(MAKE_DIRECTORY "${SEAWICK_HOST_HEADERS}/stb")
foreach(entry nlohmann CLI glm tiny_gltf.h gtest gmock)
  file(CREATE_LINK "/usr/include/${entry}" "${SEAWICK_HOST_HEADERS}/${entry}" SYMBOLIC)
endforeach()
file(GLOB stb_headers /usr/include/stb/*.h)
foreach(header ${stb_headers})
  get_filename_component(name "${header}" NAME)
  file(CREATE_LINK "${header}" "${SEAWICK_HOST_HEADERS}/stb/${name}" SYMBOLIC)
endforeach()

function(seawick_web_interface target)
  add_library(${target} INTERFACE IMPORTED GLOBAL)
  target_include_directories(${target} SYSTEM INTERFACE ${ARGN})
endfunction()
seawick_web_interface(nlohmann_json::nlohmann_json "${SEAWICK_HOST_HEADERS}")
seawick_web_interface(CLI11::CLI11 "${SEAWICK_HOST_HEADERS}")
seawick_web_interface(glm::glm "${SEAWICK_HOST_HEADERS}")
seawick_web_interface(TinyGLTF::TinyGLTF "${SEAWICK_HOST_HEADERS}")
seawick_web_interface(PkgConfig::STB "${SEAWICK_HOST_HEADERS}/stb")
# Natively stb and tinygltf come as shared libraries; here one translation unit compiles them.
add_library(seawick_web_header_libs STATIC "${PROJECT_SOURCE_DIR}/engine/platform/header_libraries_web.cpp")
target_include_directories(seawick_web_header_libs SYSTEM PRIVATE "${SEAWICK_HOST_HEADERS}" "${SEAWICK_HOST_HEADERS}/stb")
target_link_libraries(PkgConfig::STB INTERFACE seawick_web_header_libs)

add_library(seawick_web_sqlite STATIC "${SEAWICK_WEB_LIBS}/sqlite/sqlite3.c")
target_include_directories(seawick_web_sqlite SYSTEM PUBLIC "${SEAWICK_WEB_LIBS}/sqlite")
# One thread, no extensions loaded at run time; the store's files live in emscripten's FS.
target_compile_definitions(seawick_web_sqlite PRIVATE SQLITE_THREADSAFE=0 SQLITE_OMIT_LOAD_EXTENSION)
add_library(SQLite::SQLite3 ALIAS seawick_web_sqlite)

function(seawick_web_static target)
  add_library(${target} INTERFACE IMPORTED GLOBAL)
  target_include_directories(${target} SYSTEM INTERFACE "${SEAWICK_WEB_LIBS}/include" ${ARGN})
endfunction()
seawick_web_static(SDL2::SDL2)
target_link_libraries(SDL2::SDL2 INTERFACE "${SEAWICK_WEB_LIBS}/lib/libSDL2.a")
seawick_web_static(SDL2_mixer::SDL2_mixer)
target_link_libraries(SDL2_mixer::SDL2_mixer INTERFACE "${SEAWICK_WEB_LIBS}/lib/libSDL2_mixer.a" SDL2::SDL2)
seawick_web_static(PkgConfig::BULLET "${SEAWICK_WEB_LIBS}/include/bullet")
target_link_libraries(PkgConfig::BULLET INTERFACE "${SEAWICK_WEB_LIBS}/lib/libBulletDynamics.a"
                      "${SEAWICK_WEB_LIBS}/lib/libBulletCollision.a" "${SEAWICK_WEB_LIBS}/lib/libLinearMath.a")
add_library(seawick_recast INTERFACE)
target_include_directories(seawick_recast SYSTEM INTERFACE "${SEAWICK_WEB_LIBS}/include/recastnavigation")
target_link_libraries(seawick_recast INTERFACE "${SEAWICK_WEB_LIBS}/lib/libDetourCrowd.a"
                      "${SEAWICK_WEB_LIBS}/lib/libDetour.a" "${SEAWICK_WEB_LIBS}/lib/libRecast.a")
# GL comes with emscripten (WebGL 2 as OpenGL ES 3.0); threads do not exist here.
add_library(PkgConfig::EPOXY INTERFACE IMPORTED GLOBAL)
add_library(Threads::Threads INTERFACE IMPORTED GLOBAL)
add_library(CURL::libcurl INTERFACE IMPORTED GLOBAL)
add_library(PkgConfig::HTTPLIB INTERFACE IMPORTED GLOBAL)  # only suites the browser build skips use it

if(SEAWICK_BUILD_TESTS)
  set(gtest_disable_pthreads ON CACHE BOOL "" FORCE)
  set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
  add_subdirectory(/usr/src/googletest "${CMAKE_BINARY_DIR}/googletest" EXCLUDE_FROM_ALL)
  include(GoogleTest)
endif()
