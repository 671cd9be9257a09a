include_guard(GLOBAL)

find_program(QOR_GZIP gzip REQUIRED)

# Compresses FILE into FILE.gz as Debian wants its manual pages and changelogs:
# at the highest level, without the name and time of the file (-n), so that the
# same file always gives the same bytes. TARGET makes it part of every build.
function(qor_gzip target file)
  add_custom_command(OUTPUT ${file}.gz
    COMMAND ${QOR_GZIP} -9nkf ${file}
    DEPENDS ${file}
    COMMENT "Compressing ${file}"
    VERBATIM)
  add_custom_target(${target} ALL DEPENDS ${file}.gz)
endfunction()
