include_guard(GLOBAL)

# The time every build of this source stamps into what it makes, as
# SOURCE_DATE_EPOCH (seconds since 1970-01-01 UTC): the one the environment
# sets, else midnight UTC of the release date, QOR_RELEASE_DATE. The release
# date is in the source itself, so a build from an unpacked archive without
# git gets the same time as one from a checkout, and it is the date of the
# package's changelog, which is where Debian's own builds take this time from.
# Sets QOR_SOURCE_DATE_EPOCH and SOURCE_DATE_EPOCH in CMake's environment.

# The seconds since 1970-01-01 of midnight UTC on ISO_DATE (YYYY-MM-DD), by
# counting days from the civil date in eras of 400 years.
function(qor_epoch_of_date iso_date result)
  if(NOT iso_date MATCHES "^([0-9][0-9][0-9][0-9])-([0-9][0-9])-([0-9][0-9])$")
    message(FATAL_ERROR "not a date YYYY-MM-DD: ${iso_date}")
  endif()
  math(EXPR year "${CMAKE_MATCH_1}")
  math(EXPR month "${CMAKE_MATCH_2}")
  math(EXPR day "${CMAKE_MATCH_3}")
  if(month LESS_EQUAL 2)
    math(EXPR year "${year} - 1")
    math(EXPR month "${month} + 9")
  else()
    math(EXPR month "${month} - 3")
  endif()
  math(EXPR era "${year} / 400")
  math(EXPR year_of_era "${year} - ${era} * 400")
  math(EXPR day_of_year "(153 * ${month} + 2) / 5 + ${day} - 1")
  math(EXPR day_of_era
    "${year_of_era} * 365 + ${year_of_era} / 4 - ${year_of_era} / 100 + ${day_of_year}")
  math(EXPR days "${era} * 146097 + ${day_of_era} - 719468")
  math(EXPR seconds "${days} * 86400")
  set(${result} ${seconds} PARENT_SCOPE)
endfunction()

if(DEFINED ENV{SOURCE_DATE_EPOCH})
  set(QOR_SOURCE_DATE_EPOCH $ENV{SOURCE_DATE_EPOCH})
else()
  qor_epoch_of_date(${QOR_RELEASE_DATE} QOR_SOURCE_DATE_EPOCH)
  set(ENV{SOURCE_DATE_EPOCH} ${QOR_SOURCE_DATE_EPOCH})
endif()

# Every compile, link and custom command (gzip, makensis) runs with it,
# as these tools read it when they run, not when CMake configures.
if(CMAKE_HOST_UNIX)
  set(launcher "${CMAKE_CURRENT_LIST_DIR}/source-date-epoch.sh ${QOR_SOURCE_DATE_EPOCH}")
  foreach(rule COMPILE LINK CUSTOM)
    set_property(GLOBAL PROPERTY RULE_LAUNCH_${rule} ${launcher})
  endforeach()
endif()
