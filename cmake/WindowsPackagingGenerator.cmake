# Read by CPack before each Windows generator (CPACK_PROJECT_CONFIG_FILE): the strip that the
# installation runs takes the executable header's time from here.
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})
  set(ENV{SOURCE_DATE_EPOCH} ${CPACK_TALOVIR_STRIP_TIME})
endif()
