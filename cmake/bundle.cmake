# The bundle, TAVROLIN_BUNDLE_DIR (build/<preset>/bundle/), built with ALL: everything the program
# needs to run, in one folder that runs from anywhere.
#
#   tavrolin (tavrolin.exe)              the executable
#   flutter_windows.so (.dll)            the engine
#   libtavrolin_win32.so                 Linux only: the Win32 layer
#   lib<plugin>.so (<plugin>.dll)        the eleven plugin libraries
#   data/app.so                          the application module
#
# The libraries sit beside the executable: Windows looks there first. On Linux the build tree's
# files carry the run path $ORIGIN ahead of the build tree's folders, which the tests' copies of
# the executable rely on; the bundle's copies carry $ORIGIN alone (cmake/place_in_bundle.cmake).

set(bundle_libraries flutter_windows ${TAVROLIN_SUBSTITUTE_PLUGIN_LIBRARIES})
if(NOT WIN32)
  list(APPEND bundle_libraries tavrolin_win32)
  foreach(target tavrolin ${bundle_libraries})
    set_property(TARGET ${target} APPEND PROPERTY BUILD_RPATH "$ORIGIN")
  endforeach()
endif()

# Runs on every build; only files that changed are copied.
set(bundle_files)
foreach(target tavrolin ${bundle_libraries})
  list(APPEND bundle_files $<TARGET_FILE:${target}>)
endforeach()
if(WIN32)
  set(place_files ${CMAKE_COMMAND} -E copy_if_different ${bundle_files} ${TAVROLIN_BUNDLE_DIR})
else()
  list(JOIN bundle_files "|" bundle_file_text)
  set(place_files ${CMAKE_COMMAND} "-DFILES=${bundle_file_text}"
                  -DDESTINATION=${TAVROLIN_BUNDLE_DIR}
                  -P ${CMAKE_CURRENT_LIST_DIR}/place_in_bundle.cmake)
endif()
add_custom_target(bundle ALL
  COMMAND ${CMAKE_COMMAND} -E make_directory ${TAVROLIN_BUNDLE_DIR}/data
  COMMAND ${place_files}
  COMMAND ${CMAKE_COMMAND} -E copy_if_different $<TARGET_FILE:sample_app> ${TAVROLIN_BUNDLE_DIR}/data
  COMMENT "Placing the program in ${TAVROLIN_BUNDLE_DIR}"
  VERBATIM)
add_dependencies(bundle tavrolin sample_app ${bundle_libraries})
