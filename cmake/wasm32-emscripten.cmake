# Compiling for WebAssembly with Debian's emscripten: its own platform file, plus what this
# project needs on top.
include(/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)
# The core throws its faults as C++ exceptions, which emscripten compiles only when asked,
# at compile and at link: as WebAssembly's own exceptions, which node and browsers have,
# rather than through JavaScript at every call that may throw.
set(CMAKE_C_FLAGS_INIT "-fwasm-exceptions")
set(CMAKE_CXX_FLAGS_INIT "-fwasm-exceptions")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-fwasm-exceptions")
# emcc runs node at link (its optimiser is JavaScript) and needs Debian's node modules,
# which not every node searches.
set(CMAKE_C_LINKER_LAUNCHER env NODE_PATH=/usr/share/nodejs)
set(CMAKE_CXX_LINKER_LAUNCHER env NODE_PATH=/usr/share/nodejs)
# ctest runs the programs under node; the option emcmake would add to it is refused by
# node 20.
set(CMAKE_CROSSCOMPILING_EMULATOR node)
