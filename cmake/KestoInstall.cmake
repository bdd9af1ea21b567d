# Installing the program the way a Linux desktop expects it, and the Debian
# package made from that install (cpack -G DEB).
#
#   bin/kestomon
#   share/kestomon/skin/...                      the shipped skins
#   share/applications/kestomon.desktop
#   share/icons/hicolor/<n>x<n>/apps/kestomon.png, scalable/apps/kestomon.svg
#   share/man/man1/kestomon.1
#
# The program finds its skins relative to itself: "skin" beside it in the
# build tree, "../share/kestomon/skin" from bin/ once installed.
include(GNUInstallDirs)

set(KESTO_PACKAGING_DIR ${PROJECT_SOURCE_DIR}/packaging)

# The icon's bitmaps are drawn by the program's own icon code at build time,
# so the desktop's icon and the tray's never drift apart.
add_executable(kestomon-icongen ${KESTO_PACKAGING_DIR}/icongen.cpp)
target_link_libraries(kestomon-icongen PRIVATE kesto_core)
set(KESTO_ICON_DIR ${CMAKE_BINARY_DIR}/icons/hicolor)
set(KESTO_ICON_SIZES 16 22 24 32 48 64 128 256)
set(KESTO_ICON_FILES "")
foreach(size IN LISTS KESTO_ICON_SIZES)
  list(APPEND KESTO_ICON_FILES ${KESTO_ICON_DIR}/${size}x${size}/apps/kestomon.png)
endforeach()
add_custom_command(
  OUTPUT ${KESTO_ICON_FILES}
  # A sanitized build's leak report would fail the build for Qt's own
  # process-lifetime allocations.
  COMMAND ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=0 $<TARGET_FILE:kestomon-icongen> ${KESTO_ICON_DIR}
  DEPENDS kestomon-icongen
  COMMENT "Drawing the program's icon for the icon theme")
add_custom_target(kesto_icons ALL DEPENDS ${KESTO_ICON_FILES})

install(TARGETS kestomon RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/skin/ DESTINATION ${CMAKE_INSTALL_DATADIR}/kestomon/skin)
install(FILES ${KESTO_PACKAGING_DIR}/kestomon.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
foreach(size IN LISTS KESTO_ICON_SIZES)
  install(FILES ${KESTO_ICON_DIR}/${size}x${size}/apps/kestomon.png
          DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/${size}x${size}/apps)
endforeach()
install(FILES ${KESTO_PACKAGING_DIR}/kestomon.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${KESTO_PACKAGING_DIR}/kestomon.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

# --- the Debian package ---
set(CPACK_GENERATOR "DEB")
set(CPACK_PACKAGE_NAME "kestomon")
set(CPACK_PACKAGE_VENDOR "The Kestomon developers")
set(CPACK_PACKAGE_CONTACT "The Kestomon developers <kestomon@kestomon.example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "skinnable desktop gadget showing CPU, memory, network and mail")
set(CPACK_PACKAGE_DESCRIPTION
    "Kestomon shows the state of the machine in a small, skin-shaped window that
floats above the other windows: CPU usage, free and used memory, swap, the
speed of a network interface and the number of messages in a POP3 mailbox.
It frees memory on demand, sets the clock from an SNTP server and lists the
TCP connections; skins are XML files with bitmaps.")
set(CPACK_PACKAGE_VERSION "1.30~beta2")  # "~": sorts before the final 1.30
set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
set(CPACK_DEBIAN_PACKAGE_SECTION "utils")
set(CPACK_DEBIAN_PACKAGE_PRIORITY "optional")
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "https://kestomon.example.org/")
# The libraries the program links (Qt 6, xcb, the C++ runtime) as dpkg-shlibdeps finds them.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Under a Japanese locale the menus and dialogs are Japanese, which needs a
# font with Japanese characters (without one the program falls back to
# English); any of these three will do.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-noto-cjk | fonts-vlgothic | fonts-ipafont-gothic")
# QtKeychain reaches the Secret Service through libsecret, which it loads only
# at run time, so no library dependency names it.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-wayland, libsecret-1-0")
include(CPack)
