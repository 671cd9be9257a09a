# The Debian package, made by `cpack -G DEB` in the build folder. It installs
# under /usr; its dependencies come from the libraries the programs link. It
# carries what Debian's policy asks of every package: a machine-readable
# copyright file and a changelog in /usr/share/doc/qor-mission-generator.

# Whoever builds the package for others names themselves here; the default
# address is in the .invalid domain, which never delivers.
set(QOR_PACKAGE_MAINTAINER
  "QOR Random Mission Generator authors <qor-mission-generator@authors.invalid>"
  CACHE STRING "Maintainer named in the Debian package and its changelog: Name <address>")

# The package made on Debian 12 installs on 12 and 13 and keeps the release's
# version; one made on another Debian release needs that release and says so
# in its version and file name (0.01b+deb13), taken from the build machine's
# /etc/os-release.
cmake_host_system_information(RESULT package_host QUERY DISTRIB_ID DISTRIB_VERSION_ID)
set(QOR_PACKAGE_VERSION ${QOR_RELEASE})
if(package_host MATCHES "^debian;([0-9]+)$" AND NOT CMAKE_MATCH_1 EQUAL 12)
  string(APPEND QOR_PACKAGE_VERSION "+deb${CMAKE_MATCH_1}")
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME qor-mission-generator)
set(CPACK_PACKAGE_VERSION ${QOR_PACKAGE_VERSION})
set(CPACK_PACKAGE_CONTACT ${QOR_PACKAGE_MAINTAINER})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "random air-combat missions for the flight simulator QOR")
set(CPACK_PACKAGE_DESCRIPTION
  "Pick the aircraft, theatre, weather, skill level and whether to fly with guns
only, and the window writes vaskel.m, a random air-combat mission in the
simulator's text mission format, into its current directory. The command
qor-mission writes the same missions from the command line, with a wingman
when asked.")
set(CPACK_STRIP_FILES ON)
# cpack builds nothing before it packages, as installing no longer builds
# everything first: the package's files come from the target package_contents
# (scripts/package.sh), so that packaging builds no test.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY TRUE)
# Directories the package makes are 0755 whatever the umask of the build.
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
  OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
if(QOR_BUILD_UI)
  # The window's layout has fixed pixel sizes measured with Liberation Sans,
  # which it asks for in place of MS Sans Serif; no binary links the font.
  set(CPACK_DEBIAN_PACKAGE_DEPENDS fonts-liberation)
endif()

# A date YYYY-MM-DD as a Debian changelog writes it, "Wed, 16 Dec 2026
# 00:00:00 +0000"; the weekday by Sakamoto's method.
function(debian_changelog_date iso_date result)
  if(NOT iso_date MATCHES "^([0-9][0-9][0-9][0-9])-([0-9][0-9])-([0-9][0-9])$")
    message(FATAL_ERROR "not a date YYYY-MM-DD: ${iso_date}")
  endif()
  set(day_digits ${CMAKE_MATCH_3})
  math(EXPR year "${CMAKE_MATCH_1}")
  math(EXPR month "${CMAKE_MATCH_2}")
  math(EXPR day "${CMAKE_MATCH_3}")
  set(month_offsets 0 3 2 5 0 3 5 1 4 6 2 4)
  set(month_names Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
  math(EXPR index "${month} - 1")
  list(GET month_offsets ${index} offset)
  list(GET month_names ${index} month_name)
  set(y ${year})
  if(month LESS 3)
    math(EXPR y "${y} - 1")
  endif()
  math(EXPR weekday "(${y} + ${y} / 4 - ${y} / 100 + ${y} / 400 + ${offset} + ${day}) % 7")
  set(weekday_names Sun Mon Tue Wed Thu Fri Sat)
  list(GET weekday_names ${weekday} weekday_name)
  set(${result} "${weekday_name}, ${day_digits} ${month_name} ${year} 00:00:00 +0000" PARENT_SCOPE)
endfunction()

# The copyright file carries the licence as LICENSE words it.
function(debian_copyright_fields)
  file(READ ${PROJECT_SOURCE_DIR}/LICENSE licence)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/LICENSE)
  if(NOT licence MATCHES "Copyright \\(c\\) ([^\n]+)")
    message(FATAL_ERROR "LICENSE names no copyright holder")
  endif()
  set(QOR_COPYRIGHT "${CMAKE_MATCH_1}" PARENT_SCOPE)
  string(FIND "${licence}" "Permission is hereby granted" start)
  string(SUBSTRING "${licence}" ${start} -1 text)
  string(STRIP "${text}" text)
  string(REPLACE "\n\n" "\n.\n" text "${text}")
  string(REPLACE "\n" "\n " text "${text}")
  set(QOR_LICENCE_TEXT " ${text}" PARENT_SCOPE)
endfunction()

if(NOT WIN32)
  include(${CMAKE_CURRENT_LIST_DIR}/Gzip.cmake)
  set(debian_docs ${PROJECT_BINARY_DIR}/debian)
  set(debian_doc_dir ${CMAKE_INSTALL_DATADIR}/doc/${CPACK_PACKAGE_NAME})
  debian_changelog_date(${QOR_RELEASE_DATE} QOR_RELEASE_CHANGELOG_DATE)
  debian_copyright_fields()
  configure_file(${CMAKE_CURRENT_LIST_DIR}/debian/changelog.in ${debian_docs}/changelog @ONLY)
  configure_file(${CMAKE_CURRENT_LIST_DIR}/debian/copyright.in ${debian_docs}/copyright @ONLY)
  qor_gzip(debian_changelog ${debian_docs}/changelog)
  install(FILES ${debian_docs}/copyright ${debian_docs}/changelog.gz DESTINATION ${debian_doc_dir})
  add_dependencies(package_contents debian_changelog)

  # cpack runs with the build's SOURCE_DATE_EPOCH, and writes the sums of the
  # package and of the programs as built beside them.
  set(QOR_PACKAGED_PROGRAMS ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/qor-mission)
  if(QOR_BUILD_UI)
    list(APPEND QOR_PACKAGED_PROGRAMS ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/qor-mission-generator)
  endif()
  set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_BINARY_DIR}/CPackProjectConfig.cmake)
  configure_file(${CMAKE_CURRENT_LIST_DIR}/CPackProjectConfig.cmake.in
    ${CPACK_PROJECT_CONFIG_FILE} @ONLY)
  set(CPACK_POST_BUILD_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/WriteSums.cmake)
endif()

include(CPack)
