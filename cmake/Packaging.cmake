# The Debian package: the installed program with its desktop entry, icons and metainfo.
# Library dependencies are computed by dpkg-shlibdeps; what the program loads at run time
# without linking it is named here: Qt's platform plugins (xcb) and a font.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME ${TALOVIR_NAME})
set(CPACK_PACKAGE_VERSION ${TALOVIR_VERSION})
set(CPACK_PACKAGE_CONTACT "${TALOVIR_CONTACT}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${TALOVIR_SUMMARY}")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION
  "Iterates four population models (unbounded growth, limited growth, limited growth with
harvesting, prey and predators) in exact extended-precision arithmetic, draws their
curves and shows each model's value after N steps.")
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
include(CPack)
