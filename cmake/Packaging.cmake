# The Debian package, made by `cpack -G DEB` in the build folder. It installs
# under /usr; its dependencies come from the libraries the programs link.
set(QOR_PACKAGE_MAINTAINER "QOR Random Mission Generator developers <qor-mission-generator@localhost>"
  CACHE STRING "Maintainer named in the Debian package")

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME qor-mission-generator)
set(CPACK_PACKAGE_VERSION ${QOR_RELEASE})
set(CPACK_PACKAGE_CONTACT ${QOR_PACKAGE_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "random air-combat missions for the flight simulator QOR")
set(CPACK_PACKAGE_DESCRIPTION
  "Pick the aircraft, theatre, weather, skill level and whether to fly with guns
only or with a wingman, and the window writes vaskel.m, a random air-combat
mission in the simulator's text mission format, into its current directory.
The command qor-mission writes the same missions from the command line.")
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
if(QOR_BUILD_UI)
  # The window's layout has fixed pixel sizes measured with Liberation Sans,
  # which it asks for in place of MS Sans Serif; no binary links the font.
  set(CPACK_DEBIAN_PACKAGE_DEPENDS fonts-liberation)
endif()

include(CPack)
