# Third-party dependencies, all from Debian's packages (see setup.sh).
find_package(Threads REQUIRED)

# FlatBuffers: the native build links Debian's static library (parser, verifier, text
# generator); the Windows build compiles the same version from Debian's source package.
add_library(tavrolin_flatbuffers INTERFACE)
if(CMAKE_CROSSCOMPILING)
  include(${CMAKE_CURRENT_LIST_DIR}/windows_dependencies.cmake)
else()
  find_package(ZLIB REQUIRED)
  find_package(FlatBuffers REQUIRED CONFIG)
  target_link_libraries(tavrolin_flatbuffers INTERFACE flatbuffers::flatbuffers)
  find_program(FLATC_EXECUTABLE flatc REQUIRED)
  if(TAVROLIN_BUILD_TESTS)
    find_package(GTest REQUIRED)
    include(GoogleTest)
  endif()
endif()

if(TAVROLIN_BUILD_BENCH)
  find_package(benchmark REQUIRED)
endif()
