# The Windows packages, built by CPack: a setup (NSIS) that installs talovir.exe for all users
# under Program Files with a Start-menu shortcut and an entry in Apps & features, and a zip
# that holds the program alone, to unpack and run without rights. Everything the two show
# of the program (name, version, publisher, icon) comes from cmake/ProgramIdentity.cmake.
if(NOT TARGET talovir)
  message(STATUS "No program target talovir: no Windows packages")
  return()
endif()
# After the Debian set-up, CPack would carry its settings (install prefix /usr) into these.
if(CPack_CMake_INCLUDED)
  message(FATAL_ERROR "CPack is already set up (cmake/Packaging.cmake is for Linux builds)")
endif()

get_target_property(program talovir OUTPUT_NAME)
if(NOT program)
  set(program talovir)
endif()
set(TALOVIR_PROGRAM_FILE ${program}${CMAKE_EXECUTABLE_SUFFIX})

# The program is linked statically, so the executable is all a Windows user needs; beside
# it, its licence and the notices of the runtime linked into it, as Windows text files.
install(TARGETS talovir RUNTIME DESTINATION .)
include(${CMAKE_CURRENT_LIST_DIR}/ThirdPartyNotices.cmake)
set(terms ${CMAKE_BINARY_DIR}/terms)
configure_file(${TALOVIR_LICENSE_FILE} ${terms}/LICENSE.txt @ONLY NEWLINE_STYLE CRLF)
talovir_third_party_notices(windows ${terms}/THIRD-PARTY-NOTICES.txt CRLF)
# The setup's licence page: talovir's licence, then the notices of what the setup itself
# holds (NSIS's installer stub).
talovir_third_party_notices(setup ${terms}/setup-licence.txt CRLF LICENCE ${TALOVIR_LICENSE_FILE})
add_custom_target(talovir_windows_terms ALL
  DEPENDS ${terms}/THIRD-PARTY-NOTICES.txt ${terms}/setup-licence.txt)
install(FILES ${terms}/LICENSE.txt ${terms}/THIRD-PARTY-NOTICES.txt DESTINATION .)

set(CPACK_GENERATOR NSIS ZIP)
set(CPACK_PACKAGE_NAME ${TALOVIR_NAME})
set(CPACK_PACKAGE_VERSION ${TALOVIR_VERSION})
set(CPACK_PACKAGE_VENDOR "${TALOVIR_PUBLISHER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${TALOVIR_SUMMARY}")
set(CPACK_SYSTEM_NAME win64)
set(CPACK_PACKAGE_FILE_NAME ${TALOVIR_NAME}-${TALOVIR_VERSION}-win64)
# The zip unpacks to talovir.exe itself: Windows' "Extract All" already makes the folder.
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
set(CPACK_STRIP_FILES ON)
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/StagingFiles.cmake)
# The zip packed anew, the same bytes for the same files (cmake/SortedZip.cmake).
set(CPACK_POST_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/SortedZip.cmake)
set(CPACK_TALOVIR_PYTHON ${Python3_EXECUTABLE})
# Stripping stamps the current time into the executable's header, and each generator strips
# its own copy: one time for both (SOURCE_DATE_EPOCH when set, else now) keeps the program in
# the setup and in the zip the same file.
string(TIMESTAMP CPACK_TALOVIR_STRIP_TIME "%s" UTC)
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_LIST_DIR}/WindowsPackagingGenerator.cmake)

# The setup's script is the project's own (cmake/NSIS.template.in): a 64-bit installer for
# all users that asks for administrator rights once; the values below fill it.
set(CPACK_MODULE_PATH ${CMAKE_CURRENT_LIST_DIR})
set(CPACK_NSIS_DISPLAY_NAME "${TALOVIR_DISPLAY_NAME}")
set(CPACK_NSIS_PACKAGE_NAME "${TALOVIR_DISPLAY_NAME}")
set(CPACK_PACKAGE_INSTALL_DIRECTORY ${TALOVIR_NAME})
# The installed program, whose icon the shortcut and Apps & features show.
set(CPACK_NSIS_INSTALLED_ICON_NAME ${TALOVIR_PROGRAM_FILE})
set(CPACK_NSIS_MUI_ICON "${TALOVIR_ICON_ICO}")
set(CPACK_NSIS_MUI_UNIICON "${TALOVIR_ICON_ICO}")
set(CPACK_NSIS_COMPRESSOR "/SOLID lzma")
set(CPACK_TALOVIR_SETUP_LICENCE ${terms}/setup-licence.txt)
set(CPACK_TALOVIR_COPYRIGHT "${TALOVIR_COPYRIGHT}")
set(CPACK_TALOVIR_PE_CHECKSUM ${CMAKE_CURRENT_LIST_DIR}/pe_checksum.py)
include(CPack)
