# cmake -DSOURCE_DIRECTORY=src/platform -DFOLDER=text -DREACH=a|b -P CheckFolderIncludes.cmake
# The folders inside a layer share its library, so the include roots cannot
# keep them apart: each source of FOLDER is read instead, and every include
# of "platform/X/..." must name FOLDER itself or a folder in REACH.
cmake_minimum_required(VERSION 3.25)

string(REPLACE "|" ";" reach "${REACH}")
list(APPEND reach ${FOLDER})
file(GLOB sources ${SOURCE_DIRECTORY}/${FOLDER}/*.h ${SOURCE_DIRECTORY}/${FOLDER}/*.cpp)
if(NOT sources)
  message(FATAL_ERROR "no sources in ${SOURCE_DIRECTORY}/${FOLDER}")
endif()

set(failures 0)
foreach(source IN LISTS sources)
  file(STRINGS ${source} includes REGEX "^#include \"platform/[A-Za-z0-9_]+/")
  foreach(line IN LISTS includes)
    string(REGEX REPLACE "^#include \"platform/([A-Za-z0-9_]+)/.*" "\\1" included "${line}")
    if(NOT included IN_LIST reach)
      message(SEND_ERROR "${source}: ${line}: ${FOLDER}/ must not include ${included}/")
      math(EXPR failures "${failures} + 1")
    endif()
  endforeach()
endforeach()
if(failures GREATER 0)
  message(FATAL_ERROR "${failures} include(s) against the order of the folders of ${SOURCE_DIRECTORY}")
endif()
