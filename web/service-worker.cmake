# Writes the service worker with the site's files, the SHA-256 of each, and a
# cache name made of them, and removes what an earlier build left in the site
# that it no longer has, so that the directory holds the site and nothing else:
#   cmake -DSOURCE=sw.js -DOUTPUT=site/sw.js -DSITE=site -DFILES="a;b" -P service-worker.cmake
cmake_minimum_required(VERSION 3.20)
set(contents "")
set(entries "")
foreach(name ${FILES})
  file(SHA256 ${SITE}/${name} digest)
  string(APPEND contents "${name} ${digest}\n")
  list(APPEND entries "['${name}', '${digest}']")
  # The directory's own address is its index.html.
  if(name STREQUAL "index.html")
    list(APPEND entries "['./', '${digest}']")
  endif()
endforeach()
string(SHA256 build "${contents}")
string(SUBSTRING ${build} 0 16 build)
list(JOIN entries ", " files)
file(READ ${SOURCE} worker)
string(REPLACE "@BUILD@" "${build}" worker "${worker}")
string(REPLACE "@FILES@" "${files}" worker "${worker}")
file(WRITE ${OUTPUT} "${worker}")

file(GLOB present RELATIVE ${SITE} ${SITE}/*)
get_filename_component(worker_name ${OUTPUT} NAME)
foreach(name ${present})
  if(NOT name IN_LIST FILES AND NOT name STREQUAL worker_name)
    file(REMOVE ${SITE}/${name})
  endif()
endforeach()
