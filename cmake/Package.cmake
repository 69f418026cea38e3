# The Debian package (cpack -G DEB, or ./run --package): the install rules under /usr, its library
# dependencies worked out by dpkg-shlibdeps, plus what the game loads without linking to it.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME lumora)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Orvane Games")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "fortune-telling ball with a triangle that shows an answer")
set(CPACK_PACKAGE_DESCRIPTION "Lumora is a fortune-telling toy: a glossy ball with a triangle floating
inside. Think of a question, then shake the window or click the ball; the old
answer fades out letter by letter while the triangle dives away, and a new
answer fades in. It has a shop of ball skins, eight languages, music and sound
effects, and a scripted headless mode for tests.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
    WORLD_READ WORLD_EXECUTE)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Lumora maintainers <maintainers@users.noreply.c-seed-0b64c644.example>"
    CACHE STRING "The Debian package's maintainer")
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${LUMORA_HOMEPAGE})
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The libraries the game links (ICU for plural forms, with the CLDR data of its libicu package, among
# them) come in through dpkg-shlibdeps. The font and the GL driver are opened at run time, not linked;
# links open through xdg-open.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "fonts-dejavu-core, libgl1-mesa-dri")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "xdg-utils")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
include(CPack)
