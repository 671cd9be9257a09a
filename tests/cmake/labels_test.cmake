# Every test of the build folder has a label (tests/CMakeLists.txt lists them),
# so that ctest -L reaches each test through one label or another.
#   cmake -DCTEST=PATH -DBUILD=FOLDER -P labels_test.cmake
execute_process(COMMAND ${CTEST} --show-only -LE . WORKING_DIRECTORY ${BUILD}
  RESULT_VARIABLE result OUTPUT_VARIABLE listed ERROR_VARIABLE listed)
if(NOT result EQUAL 0 OR NOT listed MATCHES "Total Tests: ([0-9]+)")
  message(FATAL_ERROR "ctest could not list the tests:\n${listed}")
elseif(NOT CMAKE_MATCH_1 EQUAL 0)
  message(FATAL_ERROR "${CMAKE_MATCH_1} tests have no label:\n${listed}")
endif()
