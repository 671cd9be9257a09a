# Every configure preset of CMakePresets.json builds in a folder of its own
# (release in build/), so that no preset's cache reaches another's build, and
# has a build preset of its name, and a test preset of its name when it builds
# the tests.
#   cmake -P presets_test.cmake
cmake_minimum_required(VERSION 3.25)
get_filename_component(source ${CMAKE_CURRENT_LIST_DIR}/../.. ABSOLUTE)
file(READ ${source}/CMakePresets.json presets)

# The names of the presets of KIND ("configurePresets" ...) in names, hidden
# ones left out.
function(preset_names kind)
  set(names)
  string(JSON count ERROR_VARIABLE none LENGTH "${presets}" ${kind})
  math(EXPR last "${count} - 1")
  foreach(index RANGE 0 ${last})
    string(JSON hidden ERROR_VARIABLE shown GET "${presets}" ${kind} ${index} hidden)
    if(NOT hidden)
      string(JSON name GET "${presets}" ${kind} ${index} name)
      list(APPEND names ${name})
    endif()
  endforeach()
  set(names ${names} PARENT_SCOPE)
endfunction()

preset_names(buildPresets)
set(build_presets ${names})
preset_names(testPresets)
set(test_presets ${names})
string(JSON count LENGTH "${presets}" configurePresets)
math(EXPR last "${count} - 1")
set(folders)
foreach(index RANGE ${last})
  string(JSON name GET "${presets}" configurePresets ${index} name)
  execute_process(COMMAND ${CMAKE_COMMAND} -DPRESET=${name} -P ${source}/cmake/PresetBinaryDir.cmake
    OUTPUT_VARIABLE folder OUTPUT_STRIP_TRAILING_WHITESPACE RESULT_VARIABLE result)
  if(NOT result EQUAL 0 OR folder STREQUAL "")
    message(SEND_ERROR "the configure preset ${name} has no build folder")
  elseif(folder IN_LIST folders)
    message(SEND_ERROR "the configure preset ${name} builds in ${folder}, as another does")
  endif()
  list(APPEND folders ${folder})
  if(name STREQUAL "release" AND NOT folder STREQUAL "${source}/build")
    message(SEND_ERROR "the release preset builds in ${folder}, not in build/")
  endif()
  if(NOT name IN_LIST build_presets)
    message(SEND_ERROR "the configure preset ${name} has no build preset")
  endif()
  string(JSON tests ERROR_VARIABLE tests_by_default
    GET "${presets}" configurePresets ${index} cacheVariables QOR_BUILD_TESTS)
  if((tests_by_default OR tests) AND NOT name IN_LIST test_presets)
    message(SEND_ERROR "the configure preset ${name} builds the tests but has no test preset")
  endif()
endforeach()
