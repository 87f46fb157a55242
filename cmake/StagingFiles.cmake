# Run by CPack once it has installed what it packs into its staging folder
# (CPACK_PRE_BUILD_SCRIPTS): every staged file and folder takes a fixed mode and the time
# SOURCE_DATE_EPOCH, so that the packages' members carry neither the builder's umask nor the
# checkout's or the build's time. Folders and programs (what the installation made
# executable) are rwxr-xr-x, every other file rw-r--r--.
if(NOT IS_DIRECTORY "${CPACK_TEMPORARY_INSTALL_DIRECTORY}")
  message(FATAL_ERROR "CPack names no staging folder (CPACK_TEMPORARY_INSTALL_DIRECTORY)")
endif()
set(staging "${CPACK_TEMPORARY_INSTALL_DIRECTORY}")
execute_process(COMMAND find "${staging}" -type d -exec chmod 0755 {} +
  COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND find "${staging}" -type f -perm -u+x -exec chmod 0755 {} +
  COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND find "${staging}" -type f ! -perm -u+x -exec chmod 0644 {} +
  COMMAND_ERROR_IS_FATAL ANY)
if(DEFINED ENV{SOURCE_DATE_EPOCH})
  execute_process(COMMAND find "${staging}" -exec touch -h -d "@$ENV{SOURCE_DATE_EPOCH}" {} +
    COMMAND_ERROR_IS_FATAL ANY)
endif()
