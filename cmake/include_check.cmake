# include_check: every project header a source includes belongs to its own target or to a
# library in the target's link closure, and product code includes and links only what its row's
# "may use" cell names (docs/ARCHITECTURE.md). Writes each target's folder, sources, link
# libraries and row to include_check_targets.json for scripts/check-includes.py, which the test
# runs (Linux only: the Windows build's target set is a subset). The target and row helpers are
# layer_check.cmake's.

# The project targets among `names`, as a JSON list's elements, into `out`.
function(tavrolin_json_targets out names)
  set(elements)
  foreach(name IN LISTS names)
    if(name AND TARGET ${name} AND name IN_LIST all_targets)
      list(APPEND elements "\"${name}\"")
    endif()
  endforeach()
  list(JOIN elements ", " elements)
  set(${out} "${elements}" PARENT_SCOPE)
endfunction()

if(TAVROLIN_BUILD_TESTS AND NOT CMAKE_CROSSCOMPILING)
  tavrolin_targets_below(${PROJECT_SOURCE_DIR} all_targets)
  set(entries)
  foreach(target IN LISTS all_targets)
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "UTILITY")
      continue()
    endif()
    get_target_property(folder ${target} SOURCE_DIR)
    get_target_property(sources ${target} SOURCES)
    tavrolin_linked_names(${target} libraries)
    get_target_property(depends ${target} MANUALLY_ADDED_DEPENDENCIES)
    tavrolin_json_targets(linked "${libraries}")
    tavrolin_json_targets(depends "${depends}")
    set(files)
    foreach(source IN LISTS sources)
      if(sources AND NOT source MATCHES "\\$<")
        list(APPEND files "\"${source}\"")
      endif()
    endforeach()
    list(JOIN files ", " files)
    # Its row of the layer table and what that row's "may use" cell names.
    tavrolin_layer_row(${target} row)
    tavrolin_is_test_code(${target} test_code)
    get_property(uses GLOBAL PROPERTY TAVROLIN_LAYER_USES_${row})
    list(TRANSFORM uses PREPEND "\"")
    list(TRANSFORM uses APPEND "\"")
    list(JOIN uses ", " uses)
    if(test_code)
      set(test_code true)
    else()
      set(test_code false)
    endif()
    list(APPEND entries
         "\"${target}\": {\"type\": \"${type}\", \"folder\": \"${folder}\", \"sources\": [${files}], \"links\": [${linked}], \"depends\": [${depends}], \"row\": \"${row}\", \"test_code\": ${test_code}, \"row_uses\": [${uses}]}")
  endforeach()
  list(JOIN entries ",\n" entries)
  file(WRITE ${PROJECT_BINARY_DIR}/include_check_targets.json "{\n${entries}\n}\n")
  add_test(NAME include_check
           COMMAND python3 ${PROJECT_SOURCE_DIR}/scripts/check-includes.py
                   ${PROJECT_SOURCE_DIR} ${PROJECT_BINARY_DIR}/include_check_targets.json)
  add_test(NAME include_check_test
           COMMAND python3 ${PROJECT_SOURCE_DIR}/scripts/check_includes_test.py
                   ${PROJECT_SOURCE_DIR}/scripts/check-includes.py
                   ${PROJECT_BINARY_DIR}/include_check_test)
endif()
