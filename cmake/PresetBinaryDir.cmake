# Prints the build folder of a configure preset of CMakePresets.json, taken
# from the preset or from the one it inherits, so that scripts need not repeat
# it:
#
#   cmake -DPRESET=werror -P cmake/PresetBinaryDir.cmake
cmake_minimum_required(VERSION 3.25)
get_filename_component(source_dir ${CMAKE_CURRENT_LIST_DIR}/.. ABSOLUTE)
file(READ ${source_dir}/CMakePresets.json presets)
string(JSON count LENGTH "${presets}" configurePresets)
math(EXPR last "${count} - 1")

# The index of the configure preset NAME in index_of_preset, or a fatal error.
function(find_preset name)
  foreach(index RANGE ${last})
    string(JSON candidate GET "${presets}" configurePresets ${index} name)
    if(candidate STREQUAL name)
      set(index_of_preset ${index} PARENT_SCOPE)
      return()
    endif()
  endforeach()
  message(FATAL_ERROR "CMakePresets.json has no configure preset ${name}")
endfunction()

set(name ${PRESET})
while(TRUE)
  find_preset(${name})
  string(JSON binary_dir ERROR_VARIABLE no_binary_dir
    GET "${presets}" configurePresets ${index_of_preset} binaryDir)
  if(NOT no_binary_dir)
    break()
  endif()
  # A preset without a folder of its own takes its first parent's.
  string(JSON name ERROR_VARIABLE no_parent
    GET "${presets}" configurePresets ${index_of_preset} inherits)
  if(no_parent)
    message(FATAL_ERROR "The configure preset ${PRESET} names no build folder")
  endif()
  string(JSON type ERROR_VARIABLE no_parent TYPE "${name}")
  if(type STREQUAL "ARRAY")
    string(JSON name GET "${name}" 0)
  endif()
endwhile()
string(REPLACE "\${sourceDir}" "${source_dir}" binary_dir "${binary_dir}")
execute_process(COMMAND ${CMAKE_COMMAND} -E echo "${binary_dir}")
