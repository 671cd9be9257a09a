# Writes SHA256SUMS into the folder QOR_SUMS_FOLDER: the SHA-256 of each file
# of QOR_SUMS_FILES, and of the packages cpack made when cpack runs this after
# packaging (CPACK_POST_BUILD_SCRIPTS), each named by its path from that folder,
# so that `sha256sum -c SHA256SUMS` there checks every line. cpack runs this
# while its packages are still in its own staging folder, and copies them to
# CPACK_PACKAGE_DIRECTORY afterwards: they are named where they land.
#
#   cmake -DQOR_SUMS_FOLDER=DIR "-DQOR_SUMS_FILES=FILE;..." -P WriteSums.cmake

# The sums file's line for FILE, named by its path from QOR_SUMS_FOLDER as it
# lies in FOLDER.
function(sums_line file folder result)
  file(SHA256 "${file}" sum)
  get_filename_component(name "${file}" NAME)
  file(RELATIVE_PATH name "${QOR_SUMS_FOLDER}" "${folder}/${name}")
  set(${result} "${sum}  ${name}\n" PARENT_SCOPE)
endfunction()

set(sums "")
foreach(file IN LISTS QOR_SUMS_FILES)
  get_filename_component(folder "${file}" DIRECTORY)
  sums_line("${file}" "${folder}" line)
  string(APPEND sums "${line}")
endforeach()
foreach(file IN LISTS CPACK_PACKAGE_FILES)
  sums_line("${file}" "${CPACK_PACKAGE_DIRECTORY}" line)
  string(APPEND sums "${line}")
endforeach()
file(WRITE "${QOR_SUMS_FOLDER}/SHA256SUMS" "${sums}")
message(STATUS "Wrote ${QOR_SUMS_FOLDER}/SHA256SUMS")
