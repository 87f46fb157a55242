# Who the program is, in one place: the Debian package, the Windows version resource and the
# Windows installer all take their name, version, publisher and icon from here.
set(TALOVIR_NAME talovir)
set(TALOVIR_DISPLAY_NAME talovir)
set(TALOVIR_PUBLISHER "talovir developers")
# The project has no mailbox: an address under the reserved .invalid domain says so.
set(TALOVIR_CONTACT "talovir developers <no-mailbox@talovir.invalid>")
set(TALOVIR_SUMMARY "Calculator for discrete-time population dynamics")
# The release: its version is project(VERSION); its date is the one the changelog, the
# manual page and the AppStream metainfo give it. A new release changes both.
set(TALOVIR_VERSION ${PROJECT_VERSION})
set(TALOVIR_RELEASE_DATE 2026-12-21)
# The licence (an SPDX identifier; Debian's copyright files call the same text Expat) and its
# copyright line, read from LICENSE.
set(TALOVIR_LICENSE MIT)
set(TALOVIR_LICENSE_DEBIAN Expat)
set(TALOVIR_LICENSE_FILE ${PROJECT_SOURCE_DIR}/LICENSE)
file(STRINGS ${TALOVIR_LICENSE_FILE} TALOVIR_COPYRIGHT REGEX "^Copyright " LIMIT_COUNT 1)
set(TALOVIR_ICON_ICO ${PROJECT_SOURCE_DIR}/resources/icons/talovir.ico)
set(TALOVIR_ICON_PNG_DIR ${PROJECT_SOURCE_DIR}/resources/icons)
