# test_names_check: every test CTest lists has a readable name that is the same in every listing.
# A parameterised case is named by its suite's name generator; a name that carries the printed
# parameter ("# GetParam() = ...", a byte dump with heap addresses when the type has no printer)
# or only the case's index ("/3") fails, one line per such name.
# Usage: cmake -DCTEST=<ctest> -DBUILD_DIR=<build folder> -P test_names_check.cmake
execute_process(COMMAND ${CTEST} -N --test-dir ${BUILD_DIR}
                OUTPUT_VARIABLE listing RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "ctest -N failed: ${result}")
endif()
string(REGEX MATCHALL "Test +#[0-9]+: [^\n]*" lines "${listing}")
if(NOT lines)
  message(FATAL_ERROR "ctest -N listed no tests")
endif()
set(problems)
foreach(line IN LISTS lines)
  string(REGEX REPLACE "^Test +#[0-9]+: " "" name "${line}")
  if(name MATCHES "Param\\(\\) =|TypeParam =")
    list(APPEND problems "${name}: carries its parameter")
  elseif(name MATCHES "/[0-9]+$")
    list(APPEND problems "${name}: named by its index; give its suite a name generator")
  endif()
endforeach()
if(problems)
  list(JOIN problems "\n  " text)
  message(FATAL_ERROR "test names that change or say nothing:\n  ${text}")
endif()
