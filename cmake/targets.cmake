# Helpers that give every test, benchmark and fuzz target the same shape.

# tavrolin_add_test(<name> SOURCES ... [LIBS ...] [LABELS ...])
# A GoogleTest binary. Natively its cases are registered with CTest one by one. Cross-compiled,
# CTest runs it through CMAKE_CROSSCOMPILING_EMULATOR (Wine for Windows) as one test, all its
# cases in one process: a Wine process start costs far more than most cases take. GoogleTest's
# brief output then lists only the cases that failed, by name. Tests named in
# TAVROLIN_TESTS_NOT_FOR_THIS_PLATFORM (cmake/windows_dependencies.cmake) are not built.
# TAVROLIN_TEST_COMPILE_OPTIONS apply to the test binary's own sources only, not to the libraries
# it tests (the windows preset: tests at -O1 where what ships is built at -O3).
set(TAVROLIN_TEST_COMPILE_OPTIONS "" CACHE STRING "Compile options of the test binaries' own sources")
function(tavrolin_add_test name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS;LABELS" ${ARGN})
  if(NOT TAVROLIN_BUILD_TESTS OR name IN_LIST TAVROLIN_TESTS_NOT_FOR_THIS_PLATFORM)
    return()
  endif()
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gmock_main Threads::Threads)
  target_compile_options(${name} PRIVATE ${TAVROLIN_TEST_COMPILE_OPTIONS})
  # Natively, GoogleTest's and GoogleMock's headers are parsed once per build tree: every test
  # binary reuses the precompiled headers of one target built with the same flags. (The Windows
  # build's tests differ in UNICODE, which a precompiled header must match.)
  if(NOT CMAKE_CROSSCOMPILING)
    if(NOT TARGET tavrolin_test_headers)
      add_executable(tavrolin_test_headers EXCLUDE_FROM_ALL
                     ${PROJECT_SOURCE_DIR}/cmake/test_headers.cc)
      target_link_libraries(tavrolin_test_headers PRIVATE GTest::gmock_main Threads::Threads)
      target_precompile_headers(tavrolin_test_headers PRIVATE <gmock/gmock.h> <gtest/gtest.h>)
    endif()
    target_precompile_headers(${name} REUSE_FROM tavrolin_test_headers)
  endif()
  if(CMAKE_CROSSCOMPILING)
    add_test(NAME ${name} COMMAND ${name} --gtest_brief=1)
    if(ARG_LABELS)
      set_tests_properties(${name} PROPERTIES LABELS "${ARG_LABELS}")
    endif()
  else()
    # A parameterised case is named by its suite's name generator alone: the printed parameter
    # is no part of its name (test_names_check).
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 NO_PRETTY_VALUES TEST_LIST ${name}_TESTS)
    if(ARG_LABELS)
      # The labels go on the discovered cases once CTest has read them: a list of labels passed
      # through the discovery script would reach it as separate arguments.
      set(labels_script ${CMAKE_CURRENT_BINARY_DIR}/${name}_labels.cmake)
      file(WRITE ${labels_script}
           "if(${name}_TESTS)\n"
           "  set_tests_properties(\${${name}_TESTS} PROPERTIES LABELS \"${ARG_LABELS}\")\n"
           "endif()\n")
      set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${labels_script})
    endif()
  endif()
endfunction()

# tavrolin_add_benchmark(<name> SOURCES ... [LIBS ...])
# The target `benchmarks` builds every benchmark (and what each one runs).
function(tavrolin_add_benchmark name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  if(NOT TAVROLIN_BUILD_BENCH)
    return()
  endif()
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS} benchmark::benchmark_main)
  if(NOT TARGET benchmarks)
    add_custom_target(benchmarks)
  endif()
  add_dependencies(benchmarks ${name})
endfunction()

# tavrolin_add_fuzzer(<name> SOURCES ... [LIBS ...])
# With TAVROLIN_FUZZ the target is a libFuzzer binary. Otherwise it links a replay driver and
# CTest runs it over fuzz/corpus/<name>, so every test run re-checks the corpus.
function(tavrolin_add_fuzzer name)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  if(CMAKE_CROSSCOMPILING)
    return()
  endif()
  add_executable(${name} ${ARG_SOURCES})
  target_link_libraries(${name} PRIVATE ${ARG_LIBS})
  if(TAVROLIN_FUZZ)
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
  elseif(TAVROLIN_BUILD_TESTS)
    target_link_libraries(${name} PRIVATE tavrolin_fuzz_replay)
    add_test(NAME ${name}.corpus COMMAND ${name} ${PROJECT_SOURCE_DIR}/fuzz/corpus/${name})
    set_tests_properties(${name}.corpus PROPERTIES LABELS fuzz)
  endif()
endfunction()
