# cmake -DCHECKER=<layer_check.cmake> -DWORK=<scratch folder> -P layer_check_test.cmake
#
# Configures a small project per case, whose folders are rows of a layer table, and fails unless
# each link the table does not allow stops the configure step with the link and the rows named,
# and each allowed one passes. The targets are interface libraries: nothing is compiled.

cmake_minimum_required(VERSION 3.22)

# The fixture's rows, top down: high/ uses mid/, mid/ uses low/; tests of high/ may also use
# extra/'s two libraries; mid/inner/ sits in mid/; tools/ may use every row.
set(table_head
    "| folder | libraries | holds | may use |"
    "|---|---|---|---|"
    "| `tools/` | `tool` | beside the layers | every row |"
    "| `high/` | `high` | the top | `mid/` (the middle). Tests also: `extra`, `extra_testing` |"
    "| `mid/` | `mid`, `mid_b` | the middle | `low/` |"
    "| `mid/inner/` | `inner` | a layer inside the middle | nothing |"
    "| `low/` | `low` | the bottom | nothing |"
    "| `extra/` | `extra`, `extra_testing` | beside | nothing |")
# The targets of each folder (and high_module, below); `glue` belongs to the project's own folder.
set(folder_targets
    "tools|tool"
    "high|high high_test"
    "mid|mid mid_b mid_testing"
    "mid/inner|inner inner_test"
    "low|low low_testing"
    "extra|extra extra_testing"
    "stray|stray")

# name | links (target:linked,...) | extra table row | expected: "passes" or the failure's text
set(cases
    "downward link|high:mid||passes"
    "link past a row it may use|high:low||passes"
    "within a row|mid:mid_b||passes"
    "a row inside a row it may use|high:inner||passes"
    "upward link|low:mid||low -> mid: low/ may not use mid/"
    "upward link two rows up|low:high||low -> high: low/ may not use high/"
    "upward link above a dependency|mid:low,low:high||low -> high: low/ may not use high/"
    "through a target of no row|low:glue,glue:high||low -> glue -> high: low/ may not use high/"
    "product code linking a test helper|high:low_testing||\
high -> low_testing: product code of high/ links test code"
    "test linking a test helper below|high_test:low_testing||passes"
    "module under testing/ linking one|high_module:low_testing||passes"
    "test helper linking a helper above|low_testing:extra_testing||\
low_testing -> extra_testing: low/ may not use extra/"
    "test using its test-only helper|high_test:extra_testing||passes"
    "test using its test-only library|high_test:extra||passes"
    "product code using a test-only library|high:extra||high -> extra: high/ may not use extra/"
    "test of an inner row using its outer row's helper|inner_test:mid_testing||passes"
    "inner row using its outer row|inner:mid||inner -> mid: mid/inner/ may not use mid/"
    "outside library|low:outside||passes"
    "tool linking anything|tool:high,tool:low_testing||passes"
    "linking a tool|high:tool||high -> tool: high/ may not use tools/"
    "folder without a row|stray:low||\
stray is defined in stray/, which no row of the table holds"
    "rows in a cycle||`cyc/` \\| `cyc` \\| a cycle \\| `cyc/`|the row cyc/ may use itself"
    "unreadable cell||`odd/` \\| `odd` \\| prose \\| all below but `low/`|\
the row odd/ may use \"all below but `low/`\", which names no row and no library"
    "unknown row||`odd/` \\| `odd` \\| a typo \\| `lwo/`|\
the row odd/ may use lwo/, which is no row of the table")

set(failures)
set(index 0)
foreach(case IN LISTS cases)
  string(REPLACE "\\|" "<bar>" case "${case}")
  string(REPLACE "|" ";" fields "${case}")
  list(GET fields 0 name)
  list(GET fields 1 links)
  list(GET fields 2 extra_row)
  list(GET fields 3 expected)
  string(REPLACE "<bar>" "|" extra_row "${extra_row}")
  math(EXPR index "${index} + 1")
  set(root ${WORK}/${index})
  file(REMOVE_RECURSE ${root} ${root}-outside)

  set(doc "# Layers\n\n")
  foreach(line IN LISTS table_head)
    string(APPEND doc "${line}\n")
  endforeach()
  if(extra_row)
    string(APPEND doc "| ${extra_row} |\n")
  endif()
  file(WRITE ${root}/layers.md "${doc}")

  set(project "cmake_minimum_required(VERSION 3.22)\nproject(fixture NONE)\n")
  string(APPEND project "add_library(glue INTERFACE)\n")
  foreach(entry IN LISTS folder_targets)
    string(REPLACE "|" ";" entry "${entry}")
    list(GET entry 0 folder)
    list(GET entry 1 targets)
    string(REPLACE " " ";" targets "${targets}")
    set(listing)
    foreach(target IN LISTS targets)
      string(APPEND listing "add_library(${target} INTERFACE)\n")
    endforeach()
    file(WRITE ${root}/${folder}/CMakeLists.txt "${listing}")
    if(NOT folder STREQUAL "stray" OR links MATCHES "stray")
      string(APPEND project "add_subdirectory(${folder})\n")
    endif()
  endforeach()
  # A module the tests of high/ run: its one source sits in testing/.
  file(WRITE ${root}/high/testing/module.h "")
  file(APPEND ${root}/high/CMakeLists.txt "add_library(high_module INTERFACE testing/module.h)\n")
  # A library of a folder from outside the project, as GoogleTest's sources are added for Windows.
  file(WRITE ${root}-outside/CMakeLists.txt "add_library(outside INTERFACE)\n")
  string(APPEND project "add_subdirectory(${root}-outside \${CMAKE_BINARY_DIR}/outside)\n")
  string(REPLACE "," ";" links "${links}")
  foreach(link IN LISTS links)
    string(REPLACE ":" " INTERFACE " link "${link}")
    string(APPEND project "target_link_libraries(${link})\n")
  endforeach()
  string(APPEND project "include(${CHECKER})\n"
                        "tavrolin_read_layer_tables(\${PROJECT_SOURCE_DIR}/layers.md)\n"
                        "tavrolin_check_layer_links()\n")
  file(WRITE ${root}/CMakeLists.txt "${project}")

  execute_process(COMMAND ${CMAKE_COMMAND} -S ${root} -B ${root}/build
                  RESULT_VARIABLE result OUTPUT_QUIET ERROR_VARIABLE output)
  string(REGEX REPLACE "\n *" " " output "${output}")
  if(result EQUAL 0)
    set(got passes)
  else()
    string(FIND "${output}" "${expected}" at)
    if(at EQUAL -1)
      set(got "failed otherwise: ${output}")
    else()
      set(got "${expected}")
    endif()
  endif()
  if(NOT got STREQUAL expected)
    list(APPEND failures "  ${name}: ${got}, expected ${expected}")
  endif()
endforeach()

if(failures)
  list(JOIN failures "\n" listed)
  message(FATAL_ERROR "The layer check judged wrongly:\n${listed}")
endif()
