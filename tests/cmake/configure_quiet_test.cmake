# Configuring the project says nothing that reads as a failure: no "Could NOT
# find" for a library the build does not need, no warning, no error.
#   cmake -DSOURCE=DIR -DGENERATOR=NAME -P configure_quiet_test.cmake
set(folder ${CMAKE_CURRENT_BINARY_DIR}/configure_quiet_test)
file(REMOVE_RECURSE ${folder})
execute_process(COMMAND ${CMAKE_COMMAND} -S ${SOURCE} -B ${folder} -G ${GENERATOR}
    -DQOR_BUILD_TESTS=OFF
  RESULT_VARIABLE result OUTPUT_VARIABLE said ERROR_VARIABLE said)
file(REMOVE_RECURSE ${folder})
if(NOT result EQUAL 0)
  message(FATAL_ERROR "configuring failed:\n${said}")
endif()
# The folders' names are no words of CMake's: a build folder such as
# build-werror/ would read as an error.
string(REPLACE "${folder}" "<build folder>" said "${said}")
string(REPLACE "${SOURCE}" "<source folder>" said "${said}")
string(REGEX MATCHALL "[^\n]*(Could NOT|[Ww]arning|[Ee]rror|[Ff]ailed)[^\n]*" alarming "${said}")
if(alarming)
  string(REPLACE ";" "\n" alarming "${alarming}")
  message(SEND_ERROR "configuring says:\n${alarming}")
endif()
