# Writes SHA256SUMS into the folder QOR_SUMS_FOLDER: the SHA-256 of each file
# of QOR_SUMS_FILES, and of the packages cpack made when cpack runs this after
# packaging (CPACK_POST_BUILD_SCRIPTS), named by its path from that folder as
# sha256sum names them, so that `sha256sum -c SHA256SUMS` there checks them.
#
#   cmake -DQOR_SUMS_FOLDER=DIR "-DQOR_SUMS_FILES=FILE;..." -P WriteSums.cmake
set(sums "")
foreach(file IN LISTS QOR_SUMS_FILES CPACK_PACKAGE_FILES)
  file(SHA256 ${file} sum)
  file(RELATIVE_PATH name ${QOR_SUMS_FOLDER} ${file})
  string(APPEND sums "${sum}  ${name}\n")
endforeach()
file(WRITE ${QOR_SUMS_FOLDER}/SHA256SUMS "${sums}")
message(STATUS "Wrote ${QOR_SUMS_FOLDER}/SHA256SUMS")
