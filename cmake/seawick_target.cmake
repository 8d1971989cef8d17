# Warnings and sanitizers for the project's own targets (never for imported ones).
function(seawick_configure_target target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Wold-style-cast -Wdouble-promotion
                                           -Wsign-conversion)
  if(EMSCRIPTEN)
    # Warnings of the browser build's older clang that the native compiler does not give: the
    # coroutine names it finds through the shim, and private fields the browser's variants of
    # platform classes leave unused (the tilt sensor's handle, the ping's port).
    target_compile_options(${target} PRIVATE -Wno-deprecated-experimental-coroutine -Wno-unused-private-field)
  endif()
  # Nothing reads errno after maths: square roots compile to one instruction, with no
  # branch to a library call for negative input.
  target_compile_options(${target} PRIVATE -fno-math-errno)
  # No fused multiply-adds where a machine has them: the same sums round the same way on
  # every machine, and batched lanes round as the single value does.
  target_compile_options(${target} PRIVATE -ffp-contract=off)
  if(SEAWICK_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
  if(SEAWICK_SANITIZE)
    target_compile_options(${target} PRIVATE -fsanitize=address,undefined -fno-omit-frame-pointer
                                             -fno-sanitize-recover=undefined)
    target_link_options(${target} PRIVATE -fsanitize=address,undefined)
  endif()
  if(SEAWICK_TSAN)
    target_compile_options(${target} PRIVATE -fsanitize=thread -fno-omit-frame-pointer)
    target_link_options(${target} PRIVATE -fsanitize=thread)
  endif()
  if(SEAWICK_FUZZ)
    # Coverage for libFuzzer in every library the targets link; only they get its main.
    target_compile_options(${target} PRIVATE -fsanitize=fuzzer-no-link)
  endif()
endfunction()

# Static library of one module; sources are listed explicitly by the caller.
function(seawick_library target)
  add_library(${target} STATIC ${ARGN})
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
  seawick_configure_target(${target})
  if(SEAWICK_SANITIZE)
    target_link_options(${target} INTERFACE -fsanitize=address,undefined)
  endif()
  if(SEAWICK_TSAN)
    target_link_options(${target} INTERFACE -fsanitize=thread)
  endif()
endfunction()
