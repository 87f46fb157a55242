# Compiling for WebAssembly with Debian's emscripten, the one configuration of the page and
# of the core's tests under node: emscripten's own platform file, plus what this project
# needs on top.
include(/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)
# The core throws its faults as C++ exceptions, which emscripten compiles only when asked,
# at compile and at link: as WebAssembly's own exceptions, which node and browsers have,
# rather than through JavaScript at every call that may throw. One kind of module cannot:
# Asyncify, which the page's shell needs to await its error dialog, aborts on WebAssembly
# exceptions in emscripten 3.1.6 (binaryen's Asyncify pass, "unexpected expression type").
# A target with the property TALOVIR_ASYNCIFY takes JavaScript exceptions instead; every
# other, GoogleTest's included, takes these (cmake/ProjectOptions.cmake applies them).
set(TALOVIR_WASM_EXCEPTIONS -fwasm-exceptions)
set(TALOVIR_ASYNCIFY_EXCEPTIONS -fexceptions)
# The software extended type's operations inlined into the run's loop: called, each takes
# and returns its value through memory, which halves the speed of a run. For the project's
# own code, the page's and the tests' alike.
set(TALOVIR_WASM_COMPILE_OPTIONS "SHELL:-mllvm -inline-threshold=5000")
# emcc runs node at link (its optimiser is JavaScript) and needs Debian's node modules,
# which not every node searches.
set(CMAKE_C_LINKER_LAUNCHER env NODE_PATH=/usr/share/nodejs)
set(CMAKE_CXX_LINKER_LAUNCHER env NODE_PATH=/usr/share/nodejs)
# ctest and the page's build run programs under node; the option emcmake would add to it
# is refused by node 20.
set(CMAKE_CROSSCOMPILING_EMULATOR node)
