# qor_windows_resources(TARGET DESCRIPTION MANIFEST): gives the Windows program
# TARGET the icon, the process manifest configured from MANIFEST (a
# win32/*.manifest.in) and the version information of win32/program.rc.in,
# with DESCRIPTION as its FileDescription and its own file name as its
# OriginalFilename.
function(qor_windows_resources target description manifest_template)
  set(name ${target})
  set(QOR_WIN32_SOURCE_DIR ${PROJECT_SOURCE_DIR}/win32)
  string(REPLACE "." "," QOR_FILE_VERSION_COMMAS ${QOR_FILE_VERSION})
  set(folder ${CMAKE_CURRENT_BINARY_DIR}/resources)
  set(manifest ${folder}/${target}.manifest)
  configure_file(${manifest_template} ${manifest} @ONLY)
  configure_file(${PROJECT_SOURCE_DIR}/win32/program.rc.in ${folder}/${target}.rc @ONLY)
  target_sources(${target} PRIVATE ${folder}/${target}.rc)
  set_property(SOURCE ${folder}/${target}.rc APPEND PROPERTY OBJECT_DEPENDS ${manifest}
    ${QOR_WIN32_SOURCE_DIR}/qor.ico)
endfunction()
