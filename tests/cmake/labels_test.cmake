# Every test of the build folder has a label (tests/CMakeLists.txt lists them),
# so that ctest -L reaches each test through one label or another. The tests
# are listed from copies of the build folder's test files in a folder of this
# test's own: a ctest in the build folder itself would write its log over the
# log of the run that this test is part of.
#   cmake -DCTEST=PATH -DBUILD=FOLDER -P labels_test.cmake
set(listing ${BUILD}/labels_test_listing)

# Copies FOLDER's test file, and those of the folders it names, into listing.
function(copy_test_files folder)
  file(COPY ${BUILD}/${folder}/CTestTestfile.cmake DESTINATION ${listing}/${folder})
  file(STRINGS ${BUILD}/${folder}/CTestTestfile.cmake subfolders REGEX "^subdirs\\(")
  foreach(line IN LISTS subfolders)
    string(REGEX REPLACE "^subdirs\\(\"(.*)\"\\)$" "\\1" subfolder "${line}")
    if(EXISTS ${BUILD}/${folder}/${subfolder}/CTestTestfile.cmake)
      copy_test_files(${folder}/${subfolder})
    endif()
  endforeach()
endfunction()

# list_tests(CTEST_ARGUMENT... OUT): how many tests ctest lists from the copies, or
# a failure with what it said.
function(list_tests)
  list(POP_BACK ARGN out)
  execute_process(COMMAND ${CTEST} --test-dir ${listing} --show-only ${ARGN}
    RESULT_VARIABLE result OUTPUT_VARIABLE listed ERROR_VARIABLE listed)
  if(NOT result EQUAL 0 OR NOT listed MATCHES "Total Tests: ([0-9]+)")
    message(FATAL_ERROR "ctest could not list the tests:\n${listed}")
  endif()
  set(${out} ${CMAKE_MATCH_1} PARENT_SCOPE)
  set(listed "${listed}" PARENT_SCOPE)
endfunction()

file(REMOVE_RECURSE ${listing})
copy_test_files(.)
list_tests(-R "^labels_test$" found_itself)
list_tests(-LE . unlabelled)
file(REMOVE_RECURSE ${listing})
if(NOT found_itself EQUAL 1)
  message(FATAL_ERROR "the copies of the test files do not hold this test")
elseif(NOT unlabelled EQUAL 0)
  message(FATAL_ERROR "${unlabelled} tests have no label:\n${listed}")
endif()
