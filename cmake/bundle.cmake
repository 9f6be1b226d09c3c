# The bundle, TAVROLIN_BUNDLE_DIR (build/<preset>/bundle/), built with ALL: everything the program
# needs to run, in one folder that runs from anywhere.
#
#   tavrolin (tavrolin.exe)              the executable
#   flutter_windows.so (.dll)            the engine
#   libtavrolin_win32.so                 Linux only: the Win32 layer
#   lib<plugin>.so (<plugin>.dll)        the substitute plugin libraries
#   data/app.so                          the application module
#   libstdc++-6.dll, libgcc_s_seh-1.dll,  Windows with TAVROLIN_SHARED_RUNTIME only: the compiler's
#   libwinpthread-1.dll                  runtime, stripped, one copy for every binary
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

# The compiler's runtime DLLs the binaries import when they do not link it in, stripped of the
# debugging information Debian's copies carry.
set(runtime_dlls)
if(WIN32 AND TAVROLIN_SHARED_RUNTIME)
  foreach(dll libstdc++-6.dll libgcc_s_seh-1.dll libwinpthread-1.dll)
    execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${dll}
                    OUTPUT_VARIABLE dll_path OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(NOT IS_ABSOLUTE "${dll_path}" OR NOT EXISTS "${dll_path}")
      message(FATAL_ERROR "The compiler's runtime has no ${dll} (${CMAKE_CXX_COMPILER})")
    endif()
    set(stripped ${PROJECT_BINARY_DIR}/runtime/${dll})
    add_custom_command(OUTPUT ${stripped}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${PROJECT_BINARY_DIR}/runtime
      COMMAND ${CMAKE_STRIP} --strip-unneeded -o ${stripped} ${dll_path}
      DEPENDS ${dll_path}
      VERBATIM)
    list(APPEND runtime_dlls ${stripped})
  endforeach()
  set(place_runtime ${CMAKE_COMMAND} -E copy_if_different ${runtime_dlls} ${TAVROLIN_BUNDLE_DIR})
else()
  set(place_runtime ${CMAKE_COMMAND} -E true)
endif()

add_custom_target(bundle ALL
  COMMAND ${CMAKE_COMMAND} -E make_directory ${TAVROLIN_BUNDLE_DIR}/data
  COMMAND ${place_files}
  COMMAND ${place_runtime}
  COMMAND ${CMAKE_COMMAND} -E copy_if_different $<TARGET_FILE:sample_app> ${TAVROLIN_BUNDLE_DIR}/data
  DEPENDS ${runtime_dlls}
  COMMENT "Placing the program in ${TAVROLIN_BUNDLE_DIR}"
  VERBATIM)
add_dependencies(bundle tavrolin sample_app ${bundle_libraries})

# The same layout installed (cmake --install, CPack: cmake/packaging.cmake), with the LICENSE and
# the example google-services.json at its root. Installed copies on Linux carry the run path
# $ORIGIN alone, as the bundle's do.
if(NOT WIN32)
  set_target_properties(tavrolin ${bundle_libraries} PROPERTIES INSTALL_RPATH "$ORIGIN")
endif()
install(TARGETS tavrolin ${bundle_libraries} RUNTIME DESTINATION . LIBRARY DESTINATION .)
install(TARGETS sample_app LIBRARY DESTINATION data)
install(FILES ${runtime_dlls} ${PROJECT_SOURCE_DIR}/LICENSE
              ${PROJECT_SOURCE_DIR}/example/google-services.json DESTINATION .)
