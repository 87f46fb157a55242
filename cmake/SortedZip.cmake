# Packs the files below a folder into a zip whose members are sorted by name and all carry one
# time: SOURCE_DATE_EPOCH's where it is set, else a fixed one. So two builds of one commit
# give the same zip, wherever and whenever they run.
#   cmake -DFOLDER=<folder> -DZIP=<zip> -P SortedZip.cmake
# As CPack's post-build script (CPACK_POST_BUILD_SCRIPTS) it packs each zip CPack made anew
# from CPack's staging folder.
function(talovir_sorted_zip folder zip)
  file(GLOB_RECURSE files RELATIVE ${folder} ${folder}/*)
  list(SORT files)
  if(NOT files)
    message(FATAL_ERROR "${folder} holds no file to pack")
  endif()
  if(DEFINED ENV{SOURCE_DATE_EPOCH})
    string(TIMESTAMP time "%Y-%m-%d %H:%M:%S UTC" UTC)
  else()
    set(time "2000-01-01 00:00:00 UTC")
  endif()
  list(JOIN files "\n" listing)
  file(WRITE ${zip}.members "${listing}\n")
  file(REMOVE ${zip})
  # A zip's older time field is local time: the builder's time zone is kept out of it.
  execute_process(COMMAND ${CMAKE_COMMAND} -E env TZ=UTC
      ${CMAKE_COMMAND} -E tar cf ${zip} --format=zip --mtime=${time} --files-from=${zip}.members
    WORKING_DIRECTORY ${folder} COMMAND_ERROR_IS_FATAL ANY)
  file(REMOVE ${zip}.members)
endfunction()

if(CPACK_GENERATOR)
  if(CPACK_GENERATOR STREQUAL "ZIP")
    foreach(zip IN LISTS CPACK_PACKAGE_FILES)
      talovir_sorted_zip(${CPACK_TEMPORARY_DIRECTORY} ${zip})
    endforeach()
  endif()
else()
  talovir_sorted_zip(${FOLDER} ${ZIP})
endif()
