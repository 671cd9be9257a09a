# Checks that the manual page describes every option that `--help` lists and
# carries the version that `--version` shows.
#   cmake -DPROGRAM=path/to/qor-mission -DPAGE=path/to/qor-mission.1 -P man_page_test.cmake

function(program_output argument result)
  execute_process(COMMAND ${PROGRAM} ${argument} OUTPUT_VARIABLE output RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${PROGRAM} ${argument} failed with ${status}")
  endif()
  set(${result} "${output}" PARENT_SCOPE)
endfunction()

program_output(--help help)
program_output(--version version)
file(READ ${PAGE} page)
string(REPLACE "\\-" "-" page "${page}")

string(REGEX MATCHALL "\n  --[a-z-]+" options "${help}")
list(LENGTH options option_count)
if(option_count LESS 3)
  message(FATAL_ERROR "found only ${option_count} options in the help text")
endif()
foreach(option IN LISTS options)
  string(STRIP "${option}" option)
  if(NOT page MATCHES "\n\\.BI? ${option}[ \n]")
    message(FATAL_ERROR "the manual page does not describe ${option}")
  endif()
endforeach()

string(STRIP "${version}" version)
if(NOT page MATCHES "^\\.TH [^\n]*\"${version}\"")
  message(FATAL_ERROR "the manual page's title line does not carry \"${version}\"")
endif()
