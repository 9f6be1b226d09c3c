# Dependencies of the Windows build (mingw-w64), which Debian ships as sources or as mingw
# libraries, and the way its programs run here: under Wine, in a prefix of the build tree.
#
#   FlatBuffers  compiled from Debian's source package, unpacked under <build>/apt/source by
#                scripts/fetch-flatbuffers-source.sh into build/windows (run by the scripts that
#                build for Windows)
#   zlib         libz-mingw-w64-dev, linked statically
#   GoogleTest   Debian's googletest sources in /usr/src/googletest
#
# Every executable and library links the compiler's runtime statically (see the toolchain file),
# so nothing needs the mingw runtime DLLs at run time, unless TAVROLIN_SHARED_RUNTIME is on (the
# bundle then carries them).

set(TAVROLIN_FLATBUFFERS_VERSION 2.0.8)

# --- FlatBuffers: the parser, text generator, reflection and file utilities as one static library.
set(TAVROLIN_WINDOWS_APT_DIR ${CMAKE_BINARY_DIR}/apt CACHE PATH
    "Where scripts/fetch-flatbuffers-source.sh unpacked Debian's FlatBuffers source package")
file(GLOB _fb_roots LIST_DIRECTORIES true ${TAVROLIN_WINDOWS_APT_DIR}/source/flatbuffers-*)
list(FILTER _fb_roots EXCLUDE REGEX "\\.(dsc|xz|gz|version)$")
if(NOT _fb_roots)
  message(FATAL_ERROR "FlatBuffers sources for the Windows build are missing under "
                      "${TAVROLIN_WINDOWS_APT_DIR}/source: run scripts/fetch-flatbuffers-source.sh "
                      "build/windows (scripts/windows-test.sh and scripts/package.sh do).")
endif()
list(GET _fb_roots 0 _fb_root)
file(STRINGS ${_fb_root}/include/flatbuffers/base.h _fb_version_lines
     REGEX "^#define FLATBUFFERS_VERSION_(MAJOR|MINOR|REVISION) ")
string(REGEX REPLACE ".*MAJOR ([0-9]+).*MINOR ([0-9]+).*REVISION ([0-9]+).*" "\\1.\\2.\\3"
       _fb_version "${_fb_version_lines}")
if(NOT _fb_version VERSION_EQUAL TAVROLIN_FLATBUFFERS_VERSION)
  message(FATAL_ERROR "FlatBuffers sources in ${_fb_root} are version '${_fb_version}'; the "
                      "Windows build is pinned to ${TAVROLIN_FLATBUFFERS_VERSION}, the version "
                      "Debian's libflatbuffers-dev and flatc have. Remove ${TAVROLIN_WINDOWS_APT_DIR} "
                      "and run ./setup.sh.")
endif()
add_library(tavrolin_flatbuffers_mingw STATIC
  ${_fb_root}/src/idl_parser.cpp
  ${_fb_root}/src/idl_gen_text.cpp
  ${_fb_root}/src/reflection.cpp
  ${_fb_root}/src/util.cpp)
target_include_directories(tavrolin_flatbuffers_mingw SYSTEM PUBLIC ${_fb_root}/include)
# Third-party code: built as its authors build it, without the project's warning policy.
set_property(TARGET tavrolin_flatbuffers_mingw PROPERTY COMPILE_OPTIONS -w)
target_link_libraries(tavrolin_flatbuffers INTERFACE tavrolin_flatbuffers_mingw)
find_program(FLATC_EXECUTABLE flatc REQUIRED)

# --- zlib
set(ZLIB_USE_STATIC_LIBS ON)
find_package(ZLIB REQUIRED)

# --- GoogleTest and GoogleMock (GTest:: targets), built from source without the project's
# warning flags.
if(TAVROLIN_BUILD_TESTS)
  get_directory_property(_project_compile_options COMPILE_OPTIONS)
  set_directory_properties(PROPERTIES COMPILE_OPTIONS "")
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
  set_directory_properties(PROPERTIES COMPILE_OPTIONS "${_project_compile_options}")
  # Tests not built for Windows. The interop tests drive the host's own tools in every case, which
  # a Windows program cannot start; they check platform-neutral code, and the Linux suites run
  # them.
  set(TAVROLIN_TESTS_NOT_FOR_THIS_PLATFORM
    firebase_app_encodings_interop_test  # Python's base64/gzip/json and the gzip tool
    firebase_app_heartbeat_interop_test  # flatc and Python
  )
endif()

# --- Running: every program of this build that CTest (or a custom command) starts goes through
# build/windows/wine-run, which runs it under Wine in the build tree's prefix.
set(TAVROLIN_WINE_PREFIX ${CMAKE_BINARY_DIR}/wine-prefix)
configure_file(${CMAKE_CURRENT_LIST_DIR}/wine-run.sh.in ${CMAKE_BINARY_DIR}/wine-run @ONLY
               FILE_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                                WORLD_READ WORLD_EXECUTE)
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_BINARY_DIR}/wine-run)

# The folders of every DLL the project builds, written once all folders are configured: wine-run
# puts them on Wine's DLL search path, so each program finds the engine and plugin DLLs wherever
# they were built.
function(tavrolin_write_wine_dll_path)
  set(dirs)
  set(pending ${CMAKE_SOURCE_DIR})
  while(pending)
    list(POP_FRONT pending dir)
    get_directory_property(subdirs DIRECTORY ${dir} SUBDIRECTORIES)
    get_directory_property(targets DIRECTORY ${dir} BUILDSYSTEM_TARGETS)
    list(APPEND pending ${subdirs})
    foreach(target IN LISTS targets)
      get_target_property(type ${target} TYPE)
      if(type STREQUAL "SHARED_LIBRARY")
        list(APPEND dirs "$<TARGET_FILE_DIR:${target}>")
      endif()
    endforeach()
  endwhile()
  if(TAVROLIN_SHARED_RUNTIME)
    # The compiler's runtime DLLs (cmake/bundle.cmake), which every binary then imports.
    list(APPEND dirs ${CMAKE_BINARY_DIR}/runtime)
  endif()
  list(JOIN dirs "\n" lines)
  file(GENERATE OUTPUT ${CMAKE_BINARY_DIR}/wine-dll-dirs CONTENT "${lines}\n")
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL tavrolin_write_wine_dll_path)
