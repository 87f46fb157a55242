# qemu-aarch64's -L chosen by what a machine has installed, on made-up machine roots: the
# cross compiler's sysroot alone, the sysroot beside Debian multiarch's arm64 C library, and
# a half-installed one. Run with cmake -DSOURCE_DIR=... -DWORK_DIR=... -P.
include(${SOURCE_DIR}/cmake/Aarch64RuntimeRoot.cmake)

# name; files under the machine root; the expected -L
set(cases
  "sysroot only|usr/aarch64-linux-gnu/lib/libc.so.6,usr/aarch64-linux-gnu/lib/ld-linux-aarch64.so.1|/usr/aarch64-linux-gnu"
  "multiarch libc6:arm64|usr/aarch64-linux-gnu/lib/libc.so.6,lib/aarch64-linux-gnu/libc.so.6,lib/ld-linux-aarch64.so.1|/"
  "multiarch libc without its loader|lib/aarch64-linux-gnu/libc.so.6|/usr/aarch64-linux-gnu"
  "nothing for arm64|usr/lib/x86_64-linux-gnu/libc.so.6|/usr/aarch64-linux-gnu")

set(failures 0)
foreach(case IN LISTS cases)
  string(REPLACE "|" ";" fields "${case}")
  list(GET fields 0 name)
  list(GET fields 1 files)
  list(GET fields 2 expected)
  set(root "${WORK_DIR}/aarch64-runtime-root")
  file(REMOVE_RECURSE "${root}")
  string(REPLACE "," ";" files "${files}")
  foreach(path IN LISTS files)
    get_filename_component(folder "${root}/${path}" DIRECTORY)
    file(MAKE_DIRECTORY "${folder}")
    file(TOUCH "${root}/${path}")
  endforeach()
  talovir_aarch64_runtime_root(chosen "${root}/")
  if(NOT chosen STREQUAL expected)
    message(SEND_ERROR "${name}: -L ${chosen}, expected ${expected}")
    math(EXPR failures "${failures} + 1")
  endif()
endforeach()
file(REMOVE_RECURSE "${WORK_DIR}/aarch64-runtime-root")
if(failures EQUAL 0)
  message(STATUS "every machine root gets its -L")
endif()
