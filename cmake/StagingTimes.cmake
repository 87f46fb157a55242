# Run by CPack once it has installed what it packs into its staging folder
# (CPACK_PRE_BUILD_SCRIPTS): every staged file and folder takes the time SOURCE_DATE_EPOCH,
# so that the packages' members carry the commit's time, not the checkout's or the build's.
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})
  return()
endif()
if(NOT IS_DIRECTORY "${CPACK_TEMPORARY_INSTALL_DIRECTORY}")
  message(FATAL_ERROR "CPack names no staging folder (CPACK_TEMPORARY_INSTALL_DIRECTORY)")
endif()
execute_process(COMMAND find "${CPACK_TEMPORARY_INSTALL_DIRECTORY}"
  -exec touch -h -d "@$ENV{SOURCE_DATE_EPOCH}" {} +
  COMMAND_ERROR_IS_FATAL ANY)
