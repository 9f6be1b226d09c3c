# Third-party dependencies, all from Debian's packages (see setup.sh).
find_package(Threads REQUIRED)
find_package(ZLIB REQUIRED)

# FlatBuffers: the native build links Debian's static library (parser, verifier, text
# generator). The Windows check compiles only, so it needs just the headers; they are mirrored
# into the build tree because adding /usr/include to the cross compiler would pull in glibc.
add_library(tavrolin_flatbuffers INTERFACE)
if(CMAKE_CROSSCOMPILING)
  set(_fb_mirror ${CMAKE_BINARY_DIR}/third_party_include)
  file(COPY /usr/include/flatbuffers DESTINATION ${_fb_mirror})
  target_include_directories(tavrolin_flatbuffers SYSTEM INTERFACE ${_fb_mirror})
else()
  find_package(FlatBuffers REQUIRED CONFIG)
  target_link_libraries(tavrolin_flatbuffers INTERFACE flatbuffers::flatbuffers)
  find_program(FLATC_EXECUTABLE flatc REQUIRED)
endif()

if(TAVROLIN_BUILD_TESTS)
  find_package(GTest REQUIRED)
  include(GoogleTest)
endif()
if(TAVROLIN_BUILD_BENCH)
  find_package(benchmark REQUIRED)
endif()
