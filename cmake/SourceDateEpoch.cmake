include_guard(GLOBAL)

# The time stamp of everything the build makes that holds one: SOURCE_DATE_EPOCH
# from the environment when set, else midnight UTC of QOR_RELEASE_DATE, so that
# the same sources give the same bytes. Build steps that stamp files take it
# from QOR_SOURCE_DATE_EPOCH, and again from the environment at build time.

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
endif()
