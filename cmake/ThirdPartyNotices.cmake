# talovir_third_party_notices(ARTIFACT OUTPUT [CRLF] [LICENCE file]): writes OUTPUT at build
# time with the notices of ARTIFACT (windows, setup or page: cmake/third_party_notices.py
# says what each holds) from the licence files of Debian's toolchain packages, again
# whenever one of them changes. CRLF ends the lines as Windows does; LICENCE puts that
# licence first.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(TALOVIR_NOTICES_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/third_party_notices.py)

function(talovir_third_party_notices artifact output)
  cmake_parse_arguments(ARG "CRLF" "LICENCE" "" ${ARGN})
  # A missing file fails the configure with the generator's own words: the file and the
  # Debian package that brings it.
  execute_process(COMMAND ${Python3_EXECUTABLE} ${TALOVIR_NOTICES_SCRIPT} --sources ${artifact}
    OUTPUT_VARIABLE sources OUTPUT_STRIP_TRAILING_WHITESPACE
    ERROR_VARIABLE error ERROR_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "The third-party notices of the ${artifact} cannot be made:\n${error}")
  endif()
  string(REPLACE "\n" ";" sources "${sources}")
  set(options "")
  if(ARG_CRLF)
    list(APPEND options --crlf)
  endif()
  if(ARG_LICENCE)
    list(APPEND options --licence ${ARG_LICENCE})
  endif()
  add_custom_command(OUTPUT ${output}
    COMMAND ${Python3_EXECUTABLE} ${TALOVIR_NOTICES_SCRIPT} ${options} ${artifact} ${output}
    DEPENDS ${TALOVIR_NOTICES_SCRIPT} ${sources} ${ARG_LICENCE}
    COMMENT "Writing the third-party notices of the ${artifact}" VERBATIM)
endfunction()
