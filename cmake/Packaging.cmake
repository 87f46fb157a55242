# The Debian package: the installed program with its desktop entry, icons and metainfo, its
# manual page, and the copyright file and changelog that Debian's policy asks of a package.
# Library dependencies are computed by dpkg-shlibdeps; what the program loads at run time
# without linking it is named here: Qt's platform plugins (xcb) and a font.
include(GNUInstallDirs)
set(resources ${PROJECT_SOURCE_DIR}/resources)
set(documents ${CMAKE_BINARY_DIR}/documents)

# The metainfo with the release, the licence and the developer.
configure_file(${resources}/org.talovir.Talovir.metainfo.xml.in
  ${documents}/org.talovir.Talovir.metainfo.xml @ONLY)
install(FILES ${documents}/org.talovir.Talovir.metainfo.xml
  DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)

# The machine-readable copyright file (DEP-5): the package carries talovir's own work
# alone (Qt, the C++ library and the C library are packages it depends on).
file(READ ${TALOVIR_LICENSE_FILE} licence)
string(REGEX REPLACE "\n$" "" licence "${licence}")
string(REGEX REPLACE "\n\n" "\n.\n" licence "${licence}")
string(REGEX REPLACE "\n" "\n " licence "${licence}")
string(REGEX REPLACE "^Copyright \\([cC]\\) " "" copyright_holders "${TALOVIR_COPYRIGHT}")
file(WRITE ${documents}/copyright.in
"Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/
Upstream-Name: ${TALOVIR_NAME}
Upstream-Contact: ${TALOVIR_CONTACT}

Files: *
Copyright: ${copyright_holders}
License: ${TALOVIR_LICENSE_DEBIAN}

License: ${TALOVIR_LICENSE_DEBIAN}
 ${licence}
")
configure_file(${documents}/copyright.in ${documents}/copyright COPYONLY)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${TALOVIR_LICENSE_FILE})

# The changelog, one entry for each release written out in full (the package test holds its
# newest one to the project's version and release date), and the manual page with the
# version and date of the release, compressed as Debian keeps them (gzip -9, no name or time
# in the header).
configure_file(${resources}/debian/changelog ${documents}/changelog COPYONLY)
configure_file(${resources}/talovir.1.in ${documents}/talovir.1 @ONLY)
foreach(name IN ITEMS changelog talovir.1)
  add_custom_command(OUTPUT ${documents}/${name}.gz
    COMMAND gzip -9 -n -c ${documents}/${name} > ${documents}/${name}.gz
    DEPENDS ${documents}/${name})
  list(APPEND compressed ${documents}/${name}.gz)
endforeach()
add_custom_target(talovir_documents ALL DEPENDS ${compressed})
install(FILES ${documents}/copyright ${documents}/changelog.gz
  DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES ${documents}/talovir.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ${TALOVIR_NAME})
set(CPACK_PACKAGE_VERSION ${TALOVIR_VERSION})
set(CPACK_PACKAGE_CONTACT "${TALOVIR_CONTACT}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${TALOVIR_SUMMARY}")
# Wrapped as Debian's policy asks: lines of at most 80 characters, each indented by one
# space in the control file.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
  "Iterates four population models (unbounded growth, limited growth,
limited growth with harvesting, prey and predators) in exact
extended-precision arithmetic, draws their curves and shows each model's
value after N steps.")
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The package's architecture is the program's machine, not the build machine's (CPack's
# default): Debian's name for the compiler's target (amd64, arm64).
execute_process(COMMAND ${CMAKE_CXX_COMPILER} -dumpmachine
  OUTPUT_VARIABLE target_triplet OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND dpkg-architecture -t ${target_triplet} -q DEB_HOST_ARCH
  OUTPUT_VARIABLE CPACK_DEBIAN_PACKAGE_ARCHITECTURE OUTPUT_STRIP_TRAILING_WHITESPACE
  ERROR_QUIET COMMAND_ERROR_IS_FATAL ANY)
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-qpa-plugins, fonts-dejavu-core")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_PRE_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/StagingFiles.cmake)
find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(CPACK_POST_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/DebianMemberModes.cmake)
set(CPACK_TALOVIR_PYTHON ${Python3_EXECUTABLE})
include(CPack)
