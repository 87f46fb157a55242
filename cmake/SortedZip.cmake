# CPack's post-build script (CPACK_POST_BUILD_SCRIPTS): packs each zip that CPack made anew
# from its staging folder with sorted_zip.py, which gives the same bytes for the same files
# wherever and whenever it runs (CPack's zip lists the members in the order the folder gives
# them, with the files' access and change times).
if(CPACK_GENERATOR STREQUAL "ZIP")
  foreach(zip IN LISTS CPACK_PACKAGE_FILES)
    execute_process(COMMAND ${CPACK_TALOVIR_PYTHON} ${CMAKE_CURRENT_LIST_DIR}/sorted_zip.py
        ${CPACK_TEMPORARY_DIRECTORY} ${zip}
      COMMAND_ERROR_IS_FATAL ANY)
  endforeach()
endif()
