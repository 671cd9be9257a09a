# Packs FILES into the zip archive OUTPUT, their names without folders, in the
# order given, with the same bytes from the same files: every entry dated
# SOURCE_DATE_EPOCH (from the environment, else DEFAULT_EPOCH) in UTC, mode
# 0644, and no owners or extra time stamps (zip -X).
#   cmake -DZIP=zip -DOUTPUT=FILE.zip -DSTAGE=FOLDER "-DFILES=A;B" -DDEFAULT_EPOCH=N
#         -P PortableZip.cmake
set(epoch "${DEFAULT_EPOCH}")
if(DEFINED ENV{SOURCE_DATE_EPOCH})
  set(epoch "$ENV{SOURCE_DATE_EPOCH}")
endif()

file(REMOVE_RECURSE "${STAGE}")
file(MAKE_DIRECTORY "${STAGE}")
set(names "")
foreach(file IN LISTS FILES)
  get_filename_component(name "${file}" NAME)
  file(COPY_FILE "${file}" "${STAGE}/${name}")
  file(CHMOD "${STAGE}/${name}" PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
  list(APPEND names "${name}")
endforeach()
execute_process(COMMAND touch --no-dereference --date=@${epoch} ${names}
  WORKING_DIRECTORY "${STAGE}" COMMAND_ERROR_IS_FATAL ANY)

file(REMOVE "${OUTPUT}")
execute_process(COMMAND ${CMAKE_COMMAND} -E env TZ=UTC ${ZIP} -X -D -q -9 "${OUTPUT}" ${names}
  WORKING_DIRECTORY "${STAGE}" COMMAND_ERROR_IS_FATAL ANY)
