# Runs the glyph table's generator and fails, saying how to bring the kept
# tables up to date, when what it writes differs from the tables kept with
# the sources. KEPT and WRITTEN list the files in the generator's order,
# separated by "|".
string(REPLACE "|" ";" kept "${KEPT}")
string(REPLACE "|" ";" written "${WRITTEN}")
execute_process(COMMAND ${GENERATOR} ${FONT} ${CODE_PAGE} ${written} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "make_glyph_table failed (${status}) on ${FONT} and ${CODE_PAGE}")
endif()
list(LENGTH kept count)
math(EXPR last "${count} - 1")
set(differences 0)
foreach(index RANGE ${last})
  list(GET kept ${index} kept_file)
  list(GET written ${index} written_file)
  execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${kept_file} ${written_file} RESULT_VARIABLE differs)
  if(NOT differs EQUAL 0)
    message(SEND_ERROR "${kept_file} differs from what make_glyph_table writes (${written_file}) from ${FONT} and "
                       "${CODE_PAGE}: see the difference with diff -u, and write the tables afresh with "
                       "cmake --build BUILD_DIR --target glyph_table")
    math(EXPR differences "${differences} + 1")
  endif()
endforeach()
if(differences GREATER 0)
  message(FATAL_ERROR "${differences} kept table(s) out of date")
endif()
