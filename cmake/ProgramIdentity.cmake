# Who the program is, in one place: the Debian package, the Windows version resource and the
# Windows installer all take their name, version, publisher and icon from here.
set(TALOVIR_NAME talovir)
set(TALOVIR_DISPLAY_NAME talovir)
set(TALOVIR_PUBLISHER "talovir developers")
set(TALOVIR_CONTACT "talovir developers <talovir@localhost>")
set(TALOVIR_SUMMARY "Calculator for discrete-time population dynamics")
set(TALOVIR_VERSION ${PROJECT_VERSION})
set(TALOVIR_ICON_ICO ${PROJECT_SOURCE_DIR}/resources/icons/talovir.ico)
set(TALOVIR_ICON_PNG_DIR ${PROJECT_SOURCE_DIR}/resources/icons)
