# Runs the glyph table's generator and fails, saying how to bring the kept
# table up to date, when what it writes differs from the table kept with the
# sources.
execute_process(COMMAND ${GENERATOR} ${FONT} ${CODE_PAGE} ${WRITTEN} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "make_glyph_table failed (${status}) on ${FONT} and ${CODE_PAGE}")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${KEPT} ${WRITTEN} RESULT_VARIABLE differs)
if(NOT differs EQUAL 0)
  message(FATAL_ERROR "${KEPT} differs from what make_glyph_table writes (${WRITTEN}) from ${FONT} and "
                      "${CODE_PAGE}: see the difference with diff -u, and write the table afresh with "
                      "cmake --build BUILD_DIR --target glyph_table")
endif()
