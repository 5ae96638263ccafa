# cmake -DCOMPILER=... -DINCLUDE_DIRECTORIES=a|b -DREACHABLE=h1|h2
#       -DUNREACHABLE=h3|h4 -DWORK_DIRECTORY=... -P CheckLayerIncludes.cmake
# Compiles a one-line source including each header with the given include
# directories: the reachable ones must compile, the unreachable ones must
# fail because the header is not found.
cmake_minimum_required(VERSION 3.25)

string(REPLACE "|" ";" include_directories "${INCLUDE_DIRECTORIES}")
string(REPLACE "|" ";" reachable "${REACHABLE}")
string(REPLACE "|" ";" unreachable "${UNREACHABLE}")
if(NOT include_directories OR NOT reachable)
  message(FATAL_ERROR "no include directories or no reachable header given")
endif()

set(include_flags)
foreach(directory IN LISTS include_directories)
  list(APPEND include_flags "-I${directory}")
endforeach()

file(MAKE_DIRECTORY ${WORK_DIRECTORY})
set(failures 0)
foreach(header IN LISTS reachable unreachable)
  string(MAKE_C_IDENTIFIER ${header} name)
  set(source ${WORK_DIRECTORY}/${name}.cpp)
  file(WRITE ${source} "#include \"${header}\"\n")
  execute_process(COMMAND ${COMPILER} -std=c++20 -fsyntax-only ${include_flags} ${source}
                  RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
  if(header IN_LIST reachable)
    if(NOT status EQUAL 0)
      message(SEND_ERROR "${header} is in reach but does not compile:\n${output}")
      math(EXPR failures "${failures} + 1")
    endif()
  elseif(status EQUAL 0)
    message(SEND_ERROR "${header} compiles from a layer that must not reach it")
    math(EXPR failures "${failures} + 1")
  elseif(NOT output MATCHES "${header}.*(No such file|not found)")
    message(SEND_ERROR "${header} fails for another reason than being out of reach:\n${output}")
    math(EXPR failures "${failures} + 1")
  endif()
endforeach()
if(failures GREATER 0)
  message(FATAL_ERROR "${failures} header(s) against the layer order")
endif()
