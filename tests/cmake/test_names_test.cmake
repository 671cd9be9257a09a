# The names under which ctest runs GoogleTest's tests, as their discovery
# wrote them in the build folder: each test's own, without a dump of its
# parameter's bytes, and among them no check that only a run for a platform
# theme asks for. Read from the files, as a ctest inside a ctest run would
# write over the run's log.
#   cmake -DBUILD=FOLDER -P test_names_test.cmake
file(GLOB_RECURSE lists ${BUILD}/*_tests.cmake)
set(count 0)
foreach(list IN LISTS lists)
  file(STRINGS ${list} lines REGEX "^add_test\\(")
  foreach(line IN LISTS lines)
    if(NOT line MATCHES "^add_test\\(\\[=\\[([^]]*)\\]=\\]")
      message(SEND_ERROR "${list}: a test without a name: ${line}")
      continue()
    endif()
    set(name "${CMAKE_MATCH_1}")
    math(EXPR count "${count} + 1")
    if(name MATCHES "[ #]|GetParam")
      message(SEND_ERROR "a test's name holds more than its name: ${name}")
    endif()
    if(name MATCHES "^PlatformTheme\\.")
      message(SEND_ERROR "a plain run checks the platform theme: ${name}")
    endif()
  endforeach()
endforeach()
if(count LESS 100)
  message(SEND_ERROR "only ${count} tests found in ${BUILD}")
endif()
