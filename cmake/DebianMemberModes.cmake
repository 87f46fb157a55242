# CPack's post-build script (CPACK_POST_BUILD_SCRIPTS) for the Debian package: the members
# of its ar archive take the mode dpkg-deb gives them, not the builder's umask
# (cmake/deb_member_modes.py).
foreach(package IN LISTS CPACK_PACKAGE_FILES)
  execute_process(COMMAND ${CPACK_TALOVIR_PYTHON}
      ${CMAKE_CURRENT_LIST_DIR}/deb_member_modes.py ${package}
    COMMAND_ERROR_IS_FATAL ANY)
endforeach()
