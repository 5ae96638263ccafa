# Lays out the files of the MSI and the zip in STAGE, as package-files.txt
# lists them: the programs and SDL2.dll from BUILD_DIR, the README and the
# licences with Windows line ends, so that Notepad of any version shows
# them as lines. The programs are stripped of their symbols, as the Debian
# package's are: less than half the bytes.
#   cmake -DSTAGE=... -DBUILD_DIR=... -DSOURCE_DIR=... -DSDL2_DLL=... -DSDL2_LICENSE=... -DREADME=...
#         -DSTRIP=... -P stage-package.cmake
function(copy_text source destination)
  file(READ ${source} text)
  string(REPLACE "\r\n" "\n" text "${text}")
  string(REPLACE "\n" "\r\n" text "${text}")
  file(WRITE ${destination} "${text}")
endfunction()

set(windows_dir ${SOURCE_DIR}/share/windows)
file(REMOVE_RECURSE ${STAGE})
file(MAKE_DIRECTORY ${STAGE}/licences)
file(COPY ${SDL2_DLL} DESTINATION ${STAGE})
foreach(program biorhythm biorhythm-shot)
  execute_process(COMMAND ${STRIP} -o ${STAGE}/${program}.exe ${BUILD_DIR}/${program}.exe COMMAND_ERROR_IS_FATAL ANY)
endforeach()
copy_text(${README} ${STAGE}/README.txt)
copy_text(${SOURCE_DIR}/LICENSE ${STAGE}/LICENSE.txt)
copy_text(${SDL2_LICENSE} ${STAGE}/licences/SDL2.txt)
foreach(licence MinGW-w64-runtime winpthreads GCC-runtime-library-exception)
  copy_text(${windows_dir}/licences/${licence}.txt ${STAGE}/licences/${licence}.txt)
endforeach()

# Every file the list names and nothing else, so that the installer and the
# zip cannot drift from each other.
file(STRINGS ${windows_dir}/package-files.txt listed)
file(GLOB_RECURSE staged RELATIVE ${STAGE} ${STAGE}/*)
list(SORT listed)
list(SORT staged)
if(NOT listed STREQUAL staged)
  message(FATAL_ERROR "the package holds ${staged}; package-files.txt lists ${listed}")
endif()
