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

# A comment block, which Markdown hides, shows its text; a comment within a
# line stays a comment.
expect_text(hidden
  "<!-- R -->\nShown.\n\n<!--\nIn the text `only`.\n-->\n<!-- /R -->\n"
  "Shown.\r\n\r\nIn the text only.\r\n" -DPART=R)

# Numbered parts in the order of their numbers, unnumbered ones first; a table
# as an indented list; paragraphs wrapped within 78 columns; code marks made
# quotes around words and around a mere sign, and dropped around a word.
string(REPEAT "word " 20 twenty_words)
string(STRIP "${twenty_words}" twenty_words)
expect_text(ordered
  "<!-- R 2 -->\nsecond\n<!-- /R -->\n<!-- R 1 -->\nfirst\n<!-- /R -->\n<!-- R -->\nnone\n<!-- /R -->\n"
  "none\r\n\r\nfirst\r\n\r\nsecond\r\n" -DPART=R)
expect_text(table
  "<!-- R -->\n| Option | Meaning | Default |\n|---|---|---|\n| `--out FILE` | the file; `-` for none | `a b.m` |\n| `--flag` | a flag; set or not | |\n<!-- /R -->\n"
  "  --out FILE\r\n      the file; \"-\" for none; default: \"a b.m\"\r\n  --flag\r\n      a flag; set or not\r\n"
  -DPART=R)
expect_text(wrapped
  "<!-- R -->\n${twenty_words} `Cannot create file` [x]\nend.\n\n    ${twenty_words}\n<!-- /R -->\n"
  "word word word word word word word word word word word word word word word\r\nword word word word word \"Cannot create file\" [x] end.\r\n\r\n    ${twenty_words}\r\n"
  -DPART=R)

# The read-me that pilots open in Notepad, made from this project's README:
# plain text within 78 columns, no Markdown, what the program does, how to
# install it, where the mission lands and the command in that order, the
# messages Windows shows, and no pointer to parts of the README it lacks.
set(readme ${folder}/README.txt)
execute_process(COMMAND ${CMAKE_COMMAND} -DINPUT=${CMAKE_CURRENT_LIST_DIR}/../../README.md
  -DOUTPUT=${readme} -DPART=README.txt -P ${script} RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "README.txt cannot be made from the README")
endif()
file(READ ${readme} text)
string(REPLACE "\r\n" "\n" text "${text}")
string(REPLACE ";" "," text "${text}")
string(REPLACE "[" "(" text "${text}")
string(REPLACE "]" ")" text "${text}")
string(REPLACE "\n" ";" lines "${text}")
set(number 0)
foreach(line IN LISTS lines)
  math(EXPR number "${number} + 1")
  string(LENGTH "${line}" length)
  if(number EQUAL 1)
    math(EXPR length "${length} - 3")
  endif()
  if(length GREATER 78)
    message(SEND_ERROR "README.txt:${number} is ${length} columns wide: ${line}")
  endif()
  if(line MATCHES "`|\\*\\*|^ *\\||^#|<!--|\\)\\(|!\\(|--- *\\|")
    message(SEND_ERROR "README.txt:${number} holds Markdown: ${line}")
  endif()
  if(line MATCHES "(^|[^a-z])(below|above)([^a-z]|$)")
    message(SEND_ERROR "README.txt:${number} points elsewhere: ${line}")
  endif()
endforeach()
set(at -1)
foreach(heading IN ITEMS "QOR Random Mission Generator\n====" "\nInstall it\n---"
    "\nWhere the mission lands on Windows\n---" "\nThe window on Windows\n---"
    "\nThe command\n---" "\n  --aircraft TEXT\n      "
    "\n  -h, --help\n      " "\nThe command on Windows\n---"
    "\n    qor-mission: Cannot create file vaskel.m: Permission denied\n"
    "\n    qor-mission: Cannot create file vaskel.m: in use by another program\n")
  string(FIND "${text}" "${heading}" found)
  if(found LESS_EQUAL at)
    message(SEND_ERROR "README.txt lacks, or holds out of order:\n${heading}")
  endif()
  set(at ${found})
endforeach()
# Pilots read what they need; the rest is in the full README.
foreach(developer_words IN ITEMS "bind mount" "C1 control" "\\xc2\\x9b" "\\x9b" "symbolic link"
    "exit status" "Exit status" "SOURCE_DATE_EPOCH" "cmake" "original")
  string(FIND "${text}" "${developer_words}" found)
  if(NOT found EQUAL -1)
    message(SEND_ERROR "README.txt speaks to developers: \"${developer_words}\"")
  endif()
endforeach()
string(FIND "${text}" "README.md" found)
if(found EQUAL -1)
  message(SEND_ERROR "README.txt does not send the rest to the full README")
endif()
foreach(linux_words IN ITEMS "Read-only file system" "qor-mission: write error" "Bad file descriptor")
  string(FIND "${text}" "${linux_words}" found)
  if(NOT found EQUAL -1)
    message(SEND_ERROR "README.txt quotes the Linux message \"${linux_words}\"")
  endif()
endforeach()
