# Writes the page's service worker (cmake -P): the list of the page's files and a cache
# version made from their contents.
#   -DSITE=<folder of the page> -DFILES=<files, relative, ;-separated>
#   -DTEMPLATE=<service_worker.js.in> -DOUTPUT=<service_worker.js>
set(hashes "")
set(TALOVIR_CACHE_FILES "")
foreach(file IN LISTS FILES)
  file(SHA256 "${SITE}/${file}" hash)
  string(APPEND hashes "${file} ${hash}\n")
  string(APPEND TALOVIR_CACHE_FILES "  '${file}',\n")
endforeach()
string(STRIP "${TALOVIR_CACHE_FILES}" TALOVIR_CACHE_FILES)
string(PREPEND TALOVIR_CACHE_FILES "  ")
string(SHA256 version "${hashes}")
string(SUBSTRING "${version}" 0 16 TALOVIR_CACHE_VERSION)
configure_file("${TEMPLATE}" "${OUTPUT}" @ONLY)
