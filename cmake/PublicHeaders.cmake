# Each library publishes its own folder's headers and nothing else: a target
# sees the headers of the libraries it links, as "folder/header.h", and cannot
# include those of a library it does not link. The headers stay where they are;
# ${PROJECT_BINARY_DIR}/include/<library>/<folder>/ holds links to them.

# qor_publish_headers(LIBRARY FOLDER): publishes FOLDER's headers for LIBRARY
# and returns the folder of their links in qor_published_headers.
function(qor_publish_headers library folder)
  set(root ${PROJECT_BINARY_DIR}/include/${library})
  set(links ${root}/${folder})
  file(MAKE_DIRECTORY ${links})
  file(GLOB headers CONFIGURE_DEPENDS RELATIVE ${PROJECT_SOURCE_DIR}/${folder}
    ${PROJECT_SOURCE_DIR}/${folder}/*.h)
  foreach(header IN LISTS headers)
    file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${folder}/${header} ${links}/${header} SYMBOLIC)
  endforeach()
  target_include_directories(${library} PUBLIC ${root})
  set(qor_published_headers ${links} PARENT_SCOPE)
endfunction()
