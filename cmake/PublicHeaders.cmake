# Each library publishes the headers that other layers include, and nothing
# else: a target sees the published headers of the libraries it links, as
# "folder/header.h", and cannot include those of a library it does not link.
# The library's other headers, its internals, are seen by its own sources and
# by the targets that link LIBRARY_internals: its programs in the same folder,
# its tests, benchmarks and tools. The headers stay where they are; links to
# them are in ${PROJECT_BINARY_DIR}/include/<library>/<folder>/ (published)
# and ${PROJECT_BINARY_DIR}/include-internal/<library>/<folder>/ (internal).

# qor_publish_headers(LIBRARY FOLDER [PUBLIC HEADER...]): publishes the named
# headers of FOLDER for LIBRARY, makes its other headers internal, and returns
# the folder of the published links in qor_published_headers.
# scripts/check-layers.sh reads the PUBLIC list, one header a word.
function(qor_publish_headers library folder)
  cmake_parse_arguments(PARSE_ARGV 2 arg "" "" PUBLIC)
  set(public_root ${PROJECT_BINARY_DIR}/include/${library})
  set(internal_root ${PROJECT_BINARY_DIR}/include-internal/${library})
  file(GLOB headers CONFIGURE_DEPENDS RELATIVE ${PROJECT_SOURCE_DIR}/${folder}
    ${PROJECT_SOURCE_DIR}/${folder}/*.h)
  foreach(header IN LISTS arg_PUBLIC)
    if(NOT header IN_LIST headers)
      message(FATAL_ERROR "${folder}/ has no header ${header} to publish")
    endif()
  endforeach()
  set(links)
  foreach(header IN LISTS headers)
    if(header IN_LIST arg_PUBLIC)
      list(APPEND links ${public_root}/${folder}/${header})
    else()
      list(APPEND links ${internal_root}/${folder}/${header})
    endif()
  endforeach()
  # A header published or removed since the last configuration leaves no link
  # behind where it was.
  file(GLOB old_links ${public_root}/${folder}/*.h ${internal_root}/${folder}/*.h)
  foreach(old_link IN LISTS old_links)
    if(IS_SYMLINK ${old_link} AND NOT old_link IN_LIST links)
      file(REMOVE ${old_link})
    endif()
  endforeach()
  file(MAKE_DIRECTORY ${public_root}/${folder} ${internal_root}/${folder})
  foreach(link IN LISTS links)
    get_filename_component(header ${link} NAME)
    file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${folder}/${header} ${link} SYMBOLIC)
  endforeach()
  target_include_directories(${library} PUBLIC ${public_root} PRIVATE ${internal_root})
  add_library(${library}_internals INTERFACE)
  target_include_directories(${library}_internals INTERFACE ${internal_root})
  target_link_libraries(${library}_internals INTERFACE ${library})
  set(qor_published_headers ${public_root}/${folder} PARENT_SCOPE)
endfunction()
