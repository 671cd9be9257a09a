# Records the versions of the toolchain that makes the build in toolchain.txt
# in the build folder, beside the artefacts and their SHA256SUMS, so that
# anyone rebuilding them knows what to rebuild them with.

# The first line a tool prints for --version (or the given option).
function(qor_tool_version result)
  execute_process(COMMAND ${ARGN} OUTPUT_VARIABLE output ERROR_QUIET RESULT_VARIABLE status)
  string(REGEX REPLACE "\n.*" "" line "${output}")
  if(NOT status EQUAL 0 OR line STREQUAL "")
    set(line unknown)
  endif()
  set(${result} "${line}" PARENT_SCOPE)
endfunction()

function(qor_write_toolchain_versions)
  # The release of the system that builds: what a rebuild is made on.
  cmake_host_system_information(RESULT system QUERY DISTRIB_PRETTY_NAME)
  if(system STREQUAL "")
    set(system unknown)
  endif()
  qor_tool_version(compiler ${CMAKE_CXX_COMPILER} --version)
  qor_tool_version(binutils ${CMAKE_LINKER} --version)
  set(record "system: ${system}\ncompiler: ${compiler}\nbinutils: ${binutils}\n")
  string(APPEND record "cmake: ${CMAKE_VERSION}\n")
  if(QOR_BUILD_UI)
    find_package(Qt6 QUIET COMPONENTS Core)
    string(APPEND record "qt: ${Qt6Core_VERSION}\n")
  endif()
  if(WIN32)
    qor_tool_version(nsis ${QOR_MAKENSIS} -VERSION)
    file(STRINGS ${CMAKE_FIND_ROOT_PATH}/include/_mingw_mac.h mingw_version
      REGEX "define __MINGW64_VERSION_(MAJOR|MINOR|BUGFIX) ")
    string(REGEX REPLACE "[^;]* ([0-9]+)" "\\1" mingw_version "${mingw_version}")
    string(REPLACE ";" "." mingw_version "${mingw_version}")
    string(APPEND record "nsis: ${nsis}\nmingw-w64: ${mingw_version}\n")
  endif()
  string(APPEND record "SOURCE_DATE_EPOCH: ${QOR_SOURCE_DATE_EPOCH}\n")
  file(WRITE ${PROJECT_BINARY_DIR}/toolchain.txt "${record}")
endfunction()

qor_write_toolchain_versions()
