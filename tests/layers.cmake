# Reads every #include of the program's modules, the tests, the fuzz targets and the
# benchmarks, and fails on one that points up the layers or sideways between front ends: a
# module sees only the modules below it and nothing outside the modules, and the core knows
# no toolkit. The tests' shared support (tests/support) stands on the core and is toolkit-free
# like it; a test folder (tests/NAME, fuzz, bench) sees the modules, the support and itself,
# never another test folder. Run as cmake -DSOURCE_DIR=<the tree's root> -P tests/layers.cmake.
#
# The layers from the bottom. numeric/ is three rooms, one above the other; the front ends
# stand side by side on the top layer and see none of each other.
cmake_policy(VERSION 3.25)  # a script has no project to set the policies

set(layers "numeric/extended" "numeric" "numeric/text" "plot" "model" "shell" "qt|win32|web")
set(core_layers 6)  # numeric/extended to shell
set(support "tests/support")
# Folders of test code beside the modules: each folder under tests/ is one, and so are these.
set(test_roots "tests" "fuzz" "bench")
# Toolkits' headers, which only the front ends include.
set(toolkit_headers "^(Q[A-Za-z]*|windows\\.h|commctrl\\.h|emscripten.*|X11/.*)$")

# The module of a path under the root ("numeric/text/utf8.h" -> numeric/text), or "".
function(module_of path out)
  set(module "")
  foreach(layer IN LISTS layers)
    string(REPLACE "|" ";" members "${layer}")
    foreach(candidate IN LISTS members)
      string(LENGTH "${candidate}/" length)
      string(SUBSTRING "${path}" 0 ${length} head)
      string(LENGTH "${module}" longest)
      if(head STREQUAL "${candidate}/" AND length GREATER longest)
        set(module "${candidate}")
      endif()
    endforeach()
  endforeach()
  set(${out} "${module}" PARENT_SCOPE)
endfunction()

function(layer_of module out)
  set(index 0)
  foreach(layer IN LISTS layers)
    if(module MATCHES "^(${layer})$")
      set(${out} ${index} PARENT_SCOPE)
      return()
    endif()
    math(EXPR index "${index} + 1")
  endforeach()
  set(${out} -1 PARENT_SCOPE)
endfunction()

# The test folder of a path ("tests/model/x.cc" -> tests/model, "fuzz/x.cc" -> fuzz), or "".
function(test_folder_of path out)
  set(folder "")
  if(path MATCHES "^tests/([^/]+)/")
    set(folder "tests/${CMAKE_MATCH_1}")
  elseif(path MATCHES "^([^/]+)/")
    if(CMAKE_MATCH_1 IN_LIST test_roots)
      set(folder "${CMAKE_MATCH_1}")
    endif()
  endif()
  set(${out} "${folder}" PARENT_SCOPE)
endfunction()

set(roots "")
foreach(layer IN LISTS layers)
  string(REPLACE "|" ";" members "${layer}")
  list(APPEND roots ${members})
endforeach()
list(APPEND roots ${test_roots})
set(files "")
foreach(root IN LISTS roots)
  file(GLOB_RECURSE found RELATIVE "${SOURCE_DIR}" "${SOURCE_DIR}/${root}/*.h"
       "${SOURCE_DIR}/${root}/*.cc" "${SOURCE_DIR}/${root}/*.h.in" "${SOURCE_DIR}/${root}/*.cc.in")
  list(APPEND files ${found})
endforeach()
list(REMOVE_DUPLICATES files)  # a room's files are under its module's folder too

set(faults "")
set(checked 0)
foreach(file IN LISTS files)
  module_of("${file}" module)
  test_folder_of("${file}" folder)
  if(NOT module STREQUAL "")
    layer_of("${module}" own)
    set(what "${file} (${module})")
    set(core ${own})
  elseif(folder STREQUAL support)
    set(what "${file} (the tests' support)")
    set(core 0)
  elseif(NOT folder STREQUAL "")
    set(what "${file} (${folder})")
    set(core ${core_layers})  # a test may see a toolkit
  else()
    continue()  # a file directly under tests/: no code
  endif()
  math(EXPR checked "${checked} + 1")
  file(STRINGS "${SOURCE_DIR}/${file}" lines REGEX "^[ \t]*#[ \t]*include")
  foreach(line IN LISTS lines)
    if(line MATCHES "#[ \t]*include[ \t]*\"([^\"]+)\"")
      set(included "${CMAKE_MATCH_1}")
      if(NOT included MATCHES "/")
        list(APPEND faults "${file}: \"${included}\" is not named from the root")
        continue()
      endif()
      module_of("${included}" target)
      test_folder_of("${included}" target_folder)
      if(NOT target STREQUAL "")
        layer_of("${target}" theirs)
      endif()
      if(NOT module STREQUAL "")
        if(target STREQUAL "")
          list(APPEND faults "${what} includes ${included}, which is no module's")
        elseif(NOT target STREQUAL module AND NOT theirs LESS own)
          list(APPEND faults "${what} includes ${included} (${target}), not below it")
        endif()
      elseif(folder STREQUAL support)
        if(NOT target STREQUAL "" AND NOT theirs LESS core_layers)
          list(APPEND faults "${what} includes ${included} (${target}): the support sees the core alone")
        elseif(target STREQUAL "" AND NOT target_folder STREQUAL support)
          list(APPEND faults "${what} includes ${included}, which is a test's")
        endif()
      elseif(target STREQUAL "" AND NOT target_folder STREQUAL support
             AND NOT target_folder STREQUAL folder)
        list(APPEND faults "${what} includes ${included}, which is neither a module's, the support's nor its own")
      endif()
    elseif(line MATCHES "#[ \t]*include[ \t]*<([^>]+)>")
      if(core LESS core_layers AND CMAKE_MATCH_1 MATCHES "${toolkit_headers}")
        list(APPEND faults "${what} is toolkit-free but includes <${CMAKE_MATCH_1}>")
      endif()
    endif()
  endforeach()
endforeach()

if(checked EQUAL 0)
  message(FATAL_ERROR "no sources found under ${SOURCE_DIR}")
endif()
if(faults)
  list(JOIN faults "\n  " text)
  message(FATAL_ERROR "includes across the layers:\n  ${text}")
endif()
message(STATUS "${checked} files, every include below or within its own module, folder or the support")
