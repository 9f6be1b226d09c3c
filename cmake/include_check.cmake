# include_check: every project header a source includes belongs to its own target or to a
# library in the target's link closure. Writes each target's folder, sources and link libraries
# to include_check_targets.json for scripts/check-includes.py, which the test runs (Linux only:
# the Windows build's target set is a subset). tavrolin_targets_below is layer_check.cmake's.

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
    set(libraries)
    foreach(property LINK_LIBRARIES INTERFACE_LINK_LIBRARIES)
      get_target_property(values ${target} ${property})
      if(values)
        string(REGEX REPLACE "\\$<LINK_ONLY:([^>]*)>" "\\1" values "${values}")
        list(APPEND libraries ${values})
      endif()
    endforeach()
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
    list(APPEND entries
         "\"${target}\": {\"type\": \"${type}\", \"folder\": \"${folder}\", \"sources\": [${files}], \"links\": [${linked}], \"depends\": [${depends}]}")
  endforeach()
  list(JOIN entries ",\n" entries)
  file(WRITE ${PROJECT_BINARY_DIR}/include_check_targets.json "{\n${entries}\n}\n")
  add_test(NAME include_check
           COMMAND python3 ${PROJECT_SOURCE_DIR}/scripts/check-includes.py
                   ${PROJECT_SOURCE_DIR} ${PROJECT_BINARY_DIR}/include_check_targets.json)
endif()
