# Windows texts: the marked parts of a Markdown file as plain text, and any
# file, in UTF-8 with a byte-order mark and CR LF line ends.
set(script ${CMAKE_CURRENT_LIST_DIR}/../../cmake/WindowsText.cmake)
set(folder ${CMAKE_CURRENT_BINARY_DIR}/windows_text_test)
file(MAKE_DIRECTORY ${folder})

# Writes INPUT, converts it (with PART when given) and compares the bytes.
function(expect_text name input expected)
  file(WRITE ${folder}/${name}.md "${input}")
  execute_process(COMMAND ${CMAKE_COMMAND} -DINPUT=${folder}/${name}.md
    -DOUTPUT=${folder}/${name}.txt ${ARGN} -P ${script} RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    message(SEND_ERROR "${name}: the conversion failed")
    return()
  endif()
  # Compared as bytes: reading a file as text drops its CRs.
  file(READ ${folder}/${name}.txt actual HEX)
  string(ASCII 239 187 191 byte_order_mark)
  string(HEX "${byte_order_mark}${expected}" expected)
  if(NOT actual STREQUAL expected)
    message(SEND_ERROR "${name}: wrote the bytes\n${actual}\nnot\n${expected}")
  endif()
endfunction()

expect_text(whole "Copyright (c) 2026 A; B\n\nPermission [granted]\n"
  "Copyright (c) 2026 A; B\r\n\r\nPermission [granted]\r\n")
expect_text(marked
  "<!-- R -->\n# Title\n\nSay `x`; **do** it.\n<!-- /R -->\n\n## Left out\n\n<!-- R -->\n### Part\n\n![A picture](p.png)\n\n    code [a]\n<!-- /R -->\n"
  "Title\r\n=====\r\n\r\nSay x; do it.\r\n\r\nPart\r\n----\r\n\r\n    code [a]\r\n"
  -DPART=R)

file(WRITE ${folder}/open.md "<!-- R -->\nno end\n")
execute_process(COMMAND ${CMAKE_COMMAND} -DINPUT=${folder}/open.md -DOUTPUT=${folder}/open.txt
  -DPART=R -P ${script} RESULT_VARIABLE result OUTPUT_QUIET ERROR_QUIET)
if(result EQUAL 0)
  message(SEND_ERROR "a part without its end is taken")
endif()
