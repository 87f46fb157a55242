# Compiles each header of one module alone (-fsyntax-only), so that every header includes
# what it uses and none leans on another having come first. Run as
# cmake -DCOMPILER=<c++> -DSOURCE_DIR=<the tree's root> -DMODULE=<numeric/extended>
#   [-DFLAGS=<a ;-list>] -P tests/headers.cmake.
# A module is one folder; the folders below it are modules of their own.
cmake_policy(VERSION 3.25)

file(GLOB headers RELATIVE "${SOURCE_DIR}" "${SOURCE_DIR}/${MODULE}/*.h")
if(NOT headers)
  message(FATAL_ERROR "${MODULE} has no headers under ${SOURCE_DIR}")
endif()
list(SORT headers)
set(failures "")
foreach(header IN LISTS headers)
  # Included into an empty file, as the first thing a source includes.
  execute_process(
    COMMAND "${COMPILER}" -std=c++20 ${FLAGS} -fsyntax-only "-I${SOURCE_DIR}"
            -include "${header}" -x c++ /dev/null
    WORKING_DIRECTORY "${SOURCE_DIR}"
    RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(NOT result EQUAL 0)
    string(REGEX MATCH "[^\n]*error[^\n]*" first "${out}")
    list(APPEND failures "${header}: ${first}")
  endif()
endforeach()

if(failures)
  list(JOIN failures "\n  " text)
  message(FATAL_ERROR "headers that do not compile alone:\n  ${text}")
endif()
list(LENGTH headers count)
message(STATUS "${count} headers of ${MODULE} compile alone")
