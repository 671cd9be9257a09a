# SHA256SUMS names every file by its path from the folder it stands in, a
# package by the place cpack copies it to after the script has run, so that
# `sha256sum -c SHA256SUMS` there checks every line.
set(script ${CMAKE_CURRENT_LIST_DIR}/../../cmake/WriteSums.cmake)
set(folder ${CMAKE_CURRENT_BINARY_DIR}/write_sums_test)
set(staging ${folder}/_CPack_Packages/Linux/DEB)
file(REMOVE_RECURSE ${folder})
file(WRITE ${folder}/bin/program "a program\n")
file(WRITE "${staging}/a package_1.0.deb" "a package\n")

execute_process(COMMAND ${CMAKE_COMMAND} -DQOR_SUMS_FOLDER=${folder}
  -DQOR_SUMS_FILES=${folder}/bin/program "-DCPACK_PACKAGE_FILES=${staging}/a package_1.0.deb"
  -DCPACK_PACKAGE_DIRECTORY=${folder} -P ${script}
  RESULT_VARIABLE result OUTPUT_QUIET)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "WriteSums.cmake failed")
endif()
# What cpack does next: the package moves out of its staging folder.
file(RENAME "${staging}/a package_1.0.deb" "${folder}/a package_1.0.deb")

file(STRINGS ${folder}/SHA256SUMS lines)
list(LENGTH lines count)
if(NOT count EQUAL 2)
  message(SEND_ERROR "SHA256SUMS holds ${count} lines, not 2:\n${lines}")
endif()
execute_process(COMMAND sha256sum -c SHA256SUMS WORKING_DIRECTORY ${folder}
  RESULT_VARIABLE result OUTPUT_VARIABLE checked ERROR_VARIABLE checked)
if(NOT result EQUAL 0 OR NOT checked STREQUAL "bin/program: OK\na package_1.0.deb: OK\n")
  message(SEND_ERROR "sha256sum -c SHA256SUMS in its folder says\n${checked}")
endif()
