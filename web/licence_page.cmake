# Writes the page's licence page (cmake -P): the licence and the notices as text inside
# HTML, which every server sends as such, beside the plain files.
#   -DTEMPLATE=<licence.html.in> -DOUTPUT=<licence.html> -DLICENCE=<file> -DNOTICES=<file>
#   -DTALOVIR_DISPLAY_NAME=... -DTALOVIR_VERSION=...
function(escaped file variable)
  file(READ "${file}" text)
  string(REPLACE "&" "&amp;" text "${text}")
  string(REPLACE "<" "&lt;" text "${text}")
  string(REPLACE ">" "&gt;" text "${text}")
  string(STRIP "${text}" text)
  set(${variable} "${text}" PARENT_SCOPE)
endfunction()
escaped("${LICENCE}" LICENCE_TEXT)
escaped("${NOTICES}" NOTICES_TEXT)
get_filename_component(LICENCE_NAME "${LICENCE}" NAME)
get_filename_component(NOTICES_NAME "${NOTICES}" NAME)
configure_file("${TEMPLATE}" "${OUTPUT}" @ONLY)
