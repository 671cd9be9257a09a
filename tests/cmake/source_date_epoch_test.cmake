# The time stamp of a release day: midnight UTC, in seconds since 1970, across
# leap days, the turn of a year and centuries that are leap years or not;
# without SOURCE_DATE_EPOCH in the environment, that of the release day.
unset(ENV{SOURCE_DATE_EPOCH})
set(QOR_RELEASE_DATE 2026-12-16)
include(${CMAKE_CURRENT_LIST_DIR}/../../cmake/SourceDateEpoch.cmake)
if(NOT QOR_SOURCE_DATE_EPOCH EQUAL 1797379200)
  message(SEND_ERROR "the release day gives ${QOR_SOURCE_DATE_EPOCH} seconds")
endif()

set(cases
  1970-01-01 0
  1972-02-29 68169600
  1999-12-31 946598400
  2000-02-29 951782400
  2000-03-01 951868800
  2100-03-01 4107542400
  2024-03-01 1709251200
  2026-12-16 1797379200)
while(cases)
  list(POP_FRONT cases date expected)
  qor_epoch_of_date(${date} seconds)
  if(NOT seconds EQUAL expected)
    message(SEND_ERROR "${date}: ${seconds} seconds, not ${expected}")
  endif()
endwhile()
