# The layers check (layers.cmake) on trees of one file each: the includes it lets pass and
# those it refuses, with the words it refuses them in. Run as
# cmake -DLAYERS=<layers.cmake> -DWORK_DIR=<an empty folder> -P tests/layers_test.cmake.
cmake_policy(VERSION 3.25)

# file, its include (<...> for a system header), and what the check says of it ("" passes).
set(cases
  "numeric/text/utf8.h" "numeric/extended/extended.h" ""
  "model/run.cc" "model/run_window.h" ""
  "web/page.cc" "shell/controller.h" ""
  "qt/form1.cc" "<QWidget>" ""
  "numeric/extended/soft.h" "numeric/text/utf8.h" "not below it"
  "plot/canvas.h" "model/run_window.h" "not below it"
  "qt/form1.cc" "win32/form1.h" "not below it"
  "plot/canvas.h" "<QPainter>" "toolkit-free but includes <QPainter>"
  "model/run_window.h" "tests/support/fake_window.h" "which is no module's"
  "shell/controller.cc" "fuzz/extended_sides.h" "which is no module's"
  "model/run.cc" "run_window.h" "is not named from the root"
  "tests/support/fake_window.h" "model/run_window.h" ""
  "tests/support/run_outcome.h" "tests/support/fake_window.h" ""
  "tests/support/fake_window.h" "qt/form1.h" "the support sees the core alone"
  "tests/support/fake_window.h" "tests/model/run_test.h" "which is a test's"
  "tests/support/reference_run.cc" "<windows.h>" "toolkit-free but includes <windows.h>"
  "tests/model/run_test.cc" "model/run.h" ""
  "tests/model/run_test.cc" "tests/support/reference_run.h" ""
  "tests/model/run_test.cc" "tests/model/table.h" ""
  "tests/qt/form1_test.cc" "qt/form1.h" ""
  "tests/qt/form1_test.cc" "<QApplication>" ""
  "tests/model/run_test.cc" "tests/numeric/cases.h" "neither a module's, the support's nor its own"
  "fuzz/run_fuzzer.cc" "tests/support/reference_run.h" ""
  "fuzz/soft_side.cc" "fuzz/extended_sides.h" ""
  "bench/run_bench.cc" "fuzz/extended_sides.h" "neither a module's, the support's nor its own"
  "fuzz/run_fuzzer.cc" "tests/model/table.h" "neither a module's, the support's nor its own"
)

set(failures "")
list(LENGTH cases length)
math(EXPR last "${length} / 3 - 1")
foreach(i RANGE ${last})
  math(EXPR at "${i} * 3")
  list(GET cases ${at} file)
  math(EXPR at "${at} + 1")
  list(GET cases ${at} included)
  math(EXPR at "${at} + 1")
  list(GET cases ${at} expected)
  if(included MATCHES "^<")
    set(line "#include ${included}")
  else()
    set(line "#include \"${included}\"")
  endif()

  set(tree "${WORK_DIR}/case${i}")
  file(REMOVE_RECURSE "${tree}")
  file(WRITE "${tree}/${file}" "#pragma once\n\n${line}\n")
  execute_process(COMMAND "${CMAKE_COMMAND}" -DSOURCE_DIR=${tree} -P "${LAYERS}"
    RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE out)
  string(REPLACE "\n" " " out "${out}")
  string(REGEX REPLACE " +" " " out "${out}")
  set(case "${file} with ${line}")
  if(expected STREQUAL "")
    if(NOT result EQUAL 0)
      list(APPEND failures "${case}: refused: ${out}")
    endif()
  elseif(result EQUAL 0)
    list(APPEND failures "${case}: let pass, not refused as \"${expected}\"")
  else()
    string(FIND "${out}" "${file}" named)
    string(FIND "${out}" "${expected}" said)
    if(named EQUAL -1 OR said EQUAL -1)
      list(APPEND failures "${case}: refused, but not as \"${expected}\": ${out}")
    endif()
  endif()
endforeach()
file(REMOVE_RECURSE "${WORK_DIR}")

if(failures)
  list(JOIN failures "\n  " text)
  message(FATAL_ERROR "the layers check:\n  ${text}")
endif()
math(EXPR count "${last} + 1")
message(STATUS "${count} cases, each let pass or refused as it should")
