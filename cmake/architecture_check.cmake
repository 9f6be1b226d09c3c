# Keeps docs/ARCHITECTURE.md true: every path it names in backquotes (a folder ending in "/" or a
# file) must exist, and every library in the "libraries" column of its layer tables (as
# layer_check.cmake read them) must be a target of this build. Runs at the end of the configure
# step, so a rename that forgets the page fails the build. The Win32 layer's targets exist only on
# Linux, so the target check runs there.
function(tavrolin_check_architecture_doc doc)
  file(STRINGS ${doc} lines ENCODING UTF-8)
  set(problems)
  foreach(line IN LISTS lines)
    string(REGEX MATCHALL "`[a-z0-9_./]+/[a-z0-9_./]*`" paths "${line}")
    foreach(quoted IN LISTS paths)
      string(REGEX REPLACE "`" "" path "${quoted}")
      if(NOT EXISTS ${PROJECT_SOURCE_DIR}/${path})
        list(APPEND problems "names ${path}, which does not exist")
      endif()
    endforeach()
  endforeach()

  if(NOT WIN32)
    get_property(rows GLOBAL PROPERTY TAVROLIN_LAYER_ROWS)
    foreach(row IN LISTS rows)
      get_property(cell GLOBAL PROPERTY TAVROLIN_LAYER_LIBRARIES_${row})
      string(REGEX MATCHALL "`[a-z0-9_]+`" libraries "${cell}")
      foreach(quoted IN LISTS libraries)
        string(REGEX REPLACE "`" "" library "${quoted}")
        if(NOT TARGET ${library})
          list(APPEND problems "names the library ${library}, which this build does not define")
        endif()
      endforeach()
    endforeach()
  endif()
  if(problems)
    list(JOIN problems "\n  " text)
    message(FATAL_ERROR "${doc}:\n  ${text}")
  endif()
endfunction()

tavrolin_check_architecture_doc(${PROJECT_SOURCE_DIR}/docs/ARCHITECTURE.md)
