# Flags for the project's own targets. The arithmetic relies on IEEE semantics exactly:
# no contraction into fused multiply-adds, no fast-math. A warning stops the build of our own
# code in every tree; code of others built from source (GoogleTest) does not take these flags.
add_library(talovir_options INTERFACE)
target_compile_options(talovir_options INTERFACE
  -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Wno-sign-conversion -Werror
  -ffp-contract=off -fno-fast-math)
# GCC 12 at -O3 takes std::string's operator+ for an overlapping copy of 2^63 bytes
# (-Wrestrict) where nothing overlaps: a known false alarm of that compiler, off where it errs.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  target_compile_options(talovir_options INTERFACE -Wno-restrict)
endif()

# One Extended for the whole program: every target sees the same choice.
if(TALOVIR_SOFT_EXTENDED)
  target_compile_definitions(talovir_options INTERFACE TALOVIR_SOFT_EXTENDED)
endif()

if(TALOVIR_SANITIZE)
  target_compile_options(talovir_options INTERFACE
    -fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  target_link_options(talovir_options INTERFACE -fsanitize=address,undefined)
endif()

# The test trees (the sanitized ones, the Windows one under wine) keep only the line tables
# (-g1), all that a sanitizer's report or a backtrace reads: tracking the variables'
# locations is a good part of their compile time, and a debugger session wants a Debug tree
# anyway.
if(TALOVIR_SANITIZE OR TALOVIR_LINE_TABLES_ONLY)
  target_compile_options(talovir_options INTERFACE -g1)
endif()

# WebAssembly: the exceptions of cmake/wasm32-emscripten.cmake, chosen per target (every
# target from here down, GoogleTest's included), and the project's own options.
if(EMSCRIPTEN)
  set(exceptions
    "$<IF:$<BOOL:$<TARGET_PROPERTY:TALOVIR_ASYNCIFY>>,${TALOVIR_ASYNCIFY_EXCEPTIONS},${TALOVIR_WASM_EXCEPTIONS}>")
  add_compile_options(${exceptions})
  add_link_options(${exceptions})
  target_compile_options(talovir_options INTERFACE ${TALOVIR_WASM_COMPILE_OPTIONS})
endif()

# Declares a module library: talovir_module(name [SOURCES ...] DEPENDS ...); one without
# sources is headers only. Which module may include which is held by the layers test
# (tests/layers.cmake).
function(talovir_module name)
  cmake_parse_arguments(ARG "" "" "SOURCES;DEPENDS" ${ARGN})
  if(ARG_SOURCES)
    add_library(${name} STATIC ${ARG_SOURCES})
    set(scope PUBLIC)
  else()
    add_library(${name} INTERFACE)
    set(scope INTERFACE)
  endif()
  target_include_directories(${name} ${scope} ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} ${scope} talovir_options ${ARG_DEPENDS})
endfunction()

# WebAssembly programs that node runs (the tests, the benchmark): compiled at once, since
# node's fetch() cannot load the .wasm by its path; memory that grows as a native heap does;
# main's return value as node's exit code, which ctest reads.
set(TALOVIR_NODE_LINK_OPTIONS -sWASM_ASYNC_COMPILATION=0 -sALLOW_MEMORY_GROWTH=1 -sEXIT_RUNTIME=1)

# A Release build is the same bytes wherever the tree lies: the paths the compiler writes
# (__FILE__, and with it the build-id's hash) are relative to the source and build folders.
# Other builds keep them whole, for the debugger.
foreach(tree IN ITEMS ${PROJECT_SOURCE_DIR} ${PROJECT_BINARY_DIR})
  add_compile_options($<$<CONFIG:Release>:-ffile-prefix-map=${tree}=.>)
endforeach()
