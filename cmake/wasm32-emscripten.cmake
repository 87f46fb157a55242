# Compiling for WebAssembly with Debian's emscripten: its own platform file, plus what this
# project needs on top. The core throws its faults as C++ exceptions, which emscripten
# compiles only when asked, at compile and at link. emcc runs node at link (its optimiser
# is JavaScript) and needs Debian's node modules, which not every node searches. Programs
# run by ctest go through node; the first argument emcmake would add is refused by node 20.
include(/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)
set(CMAKE_C_FLAGS_INIT "-fexceptions")
set(CMAKE_CXX_FLAGS_INIT "-fexceptions")
set(CMAKE_EXE_LINKER_FLAGS_INIT "-fexceptions")
set(CMAKE_C_LINKER_LAUNCHER env NODE_PATH=/usr/share/nodejs)
set(CMAKE_CXX_LINKER_LAUNCHER env NODE_PATH=/usr/share/nodejs)
set(CMAKE_CROSSCOMPILING_EMULATOR node)
