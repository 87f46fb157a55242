# The headers check (headers.cmake) on a small module: a header that includes what it uses
# passes, one that uses another's type without including it is refused by name. Run as
# cmake -DHEADERS=<headers.cmake> -DCOMPILER=<c++> -DWORK_DIR=<an empty folder>
#   -P tests/headers_test.cmake.
cmake_policy(VERSION 3.25)

set(tree "${WORK_DIR}/tree")
file(REMOVE_RECURSE "${tree}")
file(WRITE "${tree}/m/whole.h" "#pragma once\n\n#include <cstdint>\n\nstruct TWhole {\n  std::uint64_t Bits;\n};\n")
file(WRITE "${tree}/m/user.h" "#pragma once\n\n#include \"m/whole.h\"\n\ninline TWhole Made() { return {}; }\n")
file(WRITE "${tree}/m/leaning.h" "#pragma once\n\ninline TWhole Taken(TWhole w) { return w; }\n")
file(WRITE "${tree}/m/inner/own.h" "#pragma once\n\ninline TWhole Below() { return {}; }\n")

set(failures "")
execute_process(COMMAND "${CMAKE_COMMAND}" -DCOMPILER=${COMPILER} -DSOURCE_DIR=${tree} -DMODULE=m
                        -P "${HEADERS}"
  RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(result EQUAL 0)
  list(APPEND failures "m/leaning.h let pass")
endif()
foreach(refused IN ITEMS "m/leaning.h")
  string(FIND "${out}" "${refused}:" found)
  if(found EQUAL -1)
    list(APPEND failures "${refused} not named")
  endif()
endforeach()
# Headers that compile alone, and a folder below, which is a module of its own.
foreach(passed IN ITEMS "m/whole.h" "m/user.h" "m/inner/own.h")
  string(FIND "${out}" "${passed}:" found)
  if(NOT found EQUAL -1)
    list(APPEND failures "${passed} refused")
  endif()
endforeach()

# The same module without the leaning header passes.
file(REMOVE "${tree}/m/leaning.h")
execute_process(COMMAND "${CMAKE_COMMAND}" -DCOMPILER=${COMPILER} -DSOURCE_DIR=${tree} -DMODULE=m
                        -P "${HEADERS}"
  RESULT_VARIABLE result OUTPUT_VARIABLE whole ERROR_VARIABLE whole)
if(NOT result EQUAL 0)
  list(APPEND failures "a module whose headers compile alone refused: ${whole}")
endif()
file(REMOVE_RECURSE "${WORK_DIR}")

if(failures)
  list(JOIN failures "\n  " text)
  message(FATAL_ERROR "the headers check:\n  ${text}\n${out}")
endif()
