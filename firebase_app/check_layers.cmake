# cmake -DROOT=<folder> "-DLAYERS=base;files;..." -P check_layers.cmake
#
# Fails, naming each offending line, when a source of a layer folder below ROOT (LAYERS, from the
# bottom up) includes a header of a higher layer: "firebase_app/<layer>/..." names the layer of
# every header, the generated accessors ("firebase_app/<layer>/<name>_generated.h") included.
# Test sources (names holding "_test") may also include the shared helpers in testing/, which
# belongs to no layer and is not checked itself.

cmake_minimum_required(VERSION 3.22)

if(NOT ROOT OR NOT LAYERS)
  message(FATAL_ERROR
          "usage: cmake -DROOT=<folder> \"-DLAYERS=<bottom>;...;<top>\" -P check_layers.cmake")
endif()

set(violations)
set(allowed)
foreach(layer ${LAYERS})
  list(APPEND allowed ${layer})
  file(GLOB_RECURSE sources RELATIVE ${ROOT} ${ROOT}/${layer}/*.h ${ROOT}/${layer}/*.cc
       ${ROOT}/${layer}/*.in)
  list(SORT sources)
  foreach(source ${sources})
    get_filename_component(name ${source} NAME)
    file(STRINGS ${ROOT}/${source} includes REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<]firebase_app/")
    foreach(line ${includes})
      string(REGEX REPLACE "^[^\"<]*[\"<]firebase_app/([^/\">]*)/.*$" "\\1" included "${line}")
      if(included STREQUAL "testing")
        if(name MATCHES "_test")
          continue()
        endif()
      elseif(included IN_LIST allowed OR NOT included IN_LIST LAYERS)
        continue()
      endif()
      string(STRIP "${line}" line)
      list(APPEND violations "  ${source} (${layer}): ${line}")
    endforeach()
  endforeach()
endforeach()

if(violations)
  list(JOIN violations "\n" listed)
  list(JOIN LAYERS " < " order)
  message(FATAL_ERROR
          "Includes that break the layering (${order}; testing/ from tests only):\n${listed}")
endif()
