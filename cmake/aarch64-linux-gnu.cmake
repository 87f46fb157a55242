# Cross-compiling for 64-bit ARM Linux with Debian's g++-aarch64-linux-gnu. The core and its
# tests build with the cross compiler's sysroot alone; the window and the program need
# Debian multiarch's arm64 libraries too (qt6-base-dev:arm64), which live under /, so both
# are find roots. Qt's moc, rcc and uic stay the build machine's: Debian's arm64 Qt CMake
# files name them. Tests run under qemu-aarch64 (qemu-user).
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)
set(CMAKE_FIND_ROOT_PATH /usr/aarch64-linux-gnu /)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# GCC 12 for aarch64 takes std::string's operator+ on a short literal, inlined, for an
# overlapping memcpy (-Wrestrict, a false positive inside libstdc++ that GoogleTest, Boost
# and the tests reach); the x86-64 build, where it stays quiet, keeps the warning.
string(APPEND CMAKE_CXX_FLAGS_INIT " -Wno-restrict")

# The emulator by its full path: tests that start a program (a death test starting its own
# binary again, a smoke test starting talovir) exec it, and exec does not search PATH.
# TALOVIR_AARCH64_RUNTIME_ROOT names qemu's -L; by default it is chosen by what is installed.
include(${CMAKE_CURRENT_LIST_DIR}/Aarch64RuntimeRoot.cmake)
talovir_aarch64_runtime_root(detected_root /)
set(TALOVIR_AARCH64_RUNTIME_ROOT ${detected_root} CACHE PATH "qemu-aarch64's -L for the tests")
find_program(TALOVIR_QEMU_AARCH64 qemu-aarch64 REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${TALOVIR_QEMU_AARCH64};-L;${TALOVIR_AARCH64_RUNTIME_ROOT})
