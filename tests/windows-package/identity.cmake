# Prints the program's identity from cmake/ProgramIdentity.cmake as NAME=value lines, for the
# package test to hold the setup against: cmake -DBUILD=<configured tree> -P identity.cmake
file(STRINGS ${BUILD}/CMakeCache.txt version REGEX "^CMAKE_PROJECT_VERSION:")
string(REGEX REPLACE "^[^=]*=" "" PROJECT_VERSION "${version}")
get_filename_component(PROJECT_SOURCE_DIR ${CMAKE_CURRENT_LIST_DIR}/../.. ABSOLUTE)
include(${PROJECT_SOURCE_DIR}/cmake/ProgramIdentity.cmake)
foreach(field NAME DISPLAY_NAME PUBLISHER VERSION COPYRIGHT)
  execute_process(COMMAND ${CMAKE_COMMAND} -E echo "${field}=${TALOVIR_${field}}")
endforeach()
