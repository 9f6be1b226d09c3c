# cmake -DCHECKER=<check_layers.cmake> -DWORK=<scratch folder> -P check_layers_test.cmake
#
# Runs the layer check on one-file trees, one per case, and fails unless each upward include is
# refused (naming the file) and each allowed one passes.

cmake_minimum_required(VERSION 3.22)

set(layers "base;files;heartbeat;app")
# folder/file | included header | expected
set(cases
    "heartbeat/controller.cc|firebase_app/app/app.h|refused"
    "heartbeat/storage.cc|firebase_app/app/google_services_generated.h|refused"
    "base/log.h|firebase_app/files/file_io.h|refused"
    "base/log.cc|firebase_app/testing/log_recorder.h|refused"
    "files/peer.h|firebase_app/heartbeat/date_provider.h|refused"
    "app/app.cc|firebase_app/heartbeat/heartbeat_controller.h|passes"
    "app/config_file.cc|firebase_app/app/google_services_generated.h|passes"
    "heartbeat/storage.cc|firebase_app/base/log.h|passes"
    "base/log_test.cc|firebase_app/testing/log_recorder.h|passes"
    "testing/child.cc|firebase_app/app/app.h|passes"
    "app/app.cc|flatbuffers/flatbuffers.h|passes")

set(failures)
set(index 0)
foreach(case ${cases})
  string(REPLACE "|" ";" fields "${case}")
  list(GET fields 0 source)
  list(GET fields 1 header)
  list(GET fields 2 expected)
  math(EXPR index "${index} + 1")
  set(root ${WORK}/${index})
  file(REMOVE_RECURSE ${root})
  file(WRITE ${root}/${source} "#include <string>\n\n#include \"${header}\"\n")
  execute_process(COMMAND ${CMAKE_COMMAND} "-DLAYERS=${layers}" -DROOT=${root} -P ${CHECKER}
                  RESULT_VARIABLE result ERROR_VARIABLE output)
  if(result EQUAL 0)
    set(got passes)
  elseif(output MATCHES "${source}.*${header}")
    set(got refused)
  else()
    set(got "failed without naming ${source}: ${output}")
  endif()
  if(NOT got STREQUAL expected)
    list(APPEND failures "  ${source} including ${header}: ${got}, expected ${expected}")
  endif()
endforeach()

if(failures)
  list(JOIN failures "\n" listed)
  message(FATAL_ERROR "The layer check judged wrongly:\n${listed}")
endif()
