# The layer tables of docs/ARCHITECTURE.md as a check of every link between project targets.
#
#   tavrolin_read_layer_tables(<doc>)   before the folders are added
#   tavrolin_check_layer_links()        once every target exists
#
# A layer table has the columns folder | librar... | holds | may use. Each row's "may use" cell is
# a comma-separated list of entries, each one of
#   `folder/`    every target of that row and of the rows inside its folder, and whatever those
#                rows may use in turn;
#   `library`    that one target, and whatever it links;
#   every row    any target (the rows beside the layers: tools, benchmarks, fuzz targets);
#   nothing      no other row;
# each optionally followed by a remark in parentheses (without backquotes). After
# ". Tests also: " a second list names what only the row's test code may use as well.
#
# A target belongs to the row whose folder holds the folder that defines it (the longest such
# folder); the targets the top folder defines (cmake/: the version header, FlatBuffers) belong to
# no row, and a link through them counts as a link to what they link. Test code is a target named
# `*_test` or `*_testing`, or whose sources all sit in testing/ folders; a layer's product code
# never links it. Each link of each target is checked against its own row, so every target's
# whole link closure keeps to the table: what a row may use, it may use with all it links. Test
# code may also use the test helpers of the rows whose folders hold its own.

# The targets defined in `dir` and below it, into `out`.
function(tavrolin_targets_below dir out)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(subdir IN LISTS subdirs)
    tavrolin_targets_below(${subdir} below)
    list(APPEND targets ${below})
  endforeach()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()

# The entries of one "may use" list, as `folder/`, `library` or "*" (every row), into `out`.
function(_tavrolin_read_uses row text out)
  string(REGEX REPLACE " *\\([^()`]*\\)" "" text "${text}")
  string(REPLACE "," ";" items "${text}")
  set(uses)
  foreach(item IN LISTS items)
    string(STRIP "${item}" item)
    if(item MATCHES "^`([a-z0-9_./]+)`$")
      list(APPEND uses ${CMAKE_MATCH_1})
    elseif(item STREQUAL "every row")
      list(APPEND uses "*")
    elseif(NOT item STREQUAL "nothing")
      set_property(GLOBAL APPEND PROPERTY TAVROLIN_LAYER_PROBLEMS
                   "the row ${row} may use \"${item}\", which names no row and no library")
    endif()
  endforeach()
  set(${out} ${uses} PARENT_SCOPE)
endfunction()

# Reads every layer table of `doc`: the rows in the page's order (TAVROLIN_LAYER_ROWS), each
# row's libraries cell as written (TAVROLIN_LAYER_LIBRARIES_<row>) and its uses
# (TAVROLIN_LAYER_USES_<row>, TAVROLIN_LAYER_TEST_USES_<row>), as global properties; fails on a
# cell it cannot read.
function(tavrolin_read_layer_tables doc)
  set_property(GLOBAL PROPERTY TAVROLIN_LAYER_DOC ${doc})
  set_property(GLOBAL PROPERTY TAVROLIN_LAYER_PROBLEMS)
  file(STRINGS ${doc} lines ENCODING UTF-8)
  set(rows)
  set(in_table OFF)
  foreach(line IN LISTS lines)
    if(line MATCHES "^\\| folder \\| librar[a-z]* \\| holds \\| may use \\|$")
      set(in_table ON)
    elseif(NOT line MATCHES "^\\|")
      set(in_table OFF)
    elseif(in_table AND line MATCHES "^\\| `([a-z0-9_./]+/)` \\|([^|]*)\\|[^|]*\\|([^|]*)\\|$")
      set(row ${CMAKE_MATCH_1})
      set(libraries "${CMAKE_MATCH_2}")
      string(STRIP "${CMAKE_MATCH_3}" cell)
      set(test_cell)
      if(cell MATCHES "^(.*)\\. Tests also: (.*)$")
        set(cell "${CMAKE_MATCH_1}")
        set(test_cell "${CMAKE_MATCH_2}")
      endif()
      _tavrolin_read_uses(${row} "${cell}" uses)
      _tavrolin_read_uses(${row} "${test_cell}" test_uses)
      list(APPEND rows ${row})
      set_property(GLOBAL PROPERTY TAVROLIN_LAYER_LIBRARIES_${row} "${libraries}")
      set_property(GLOBAL PROPERTY TAVROLIN_LAYER_USES_${row} ${uses})
      set_property(GLOBAL PROPERTY TAVROLIN_LAYER_TEST_USES_${row} ${test_uses})
    endif()
  endforeach()
  if(NOT rows)
    message(FATAL_ERROR "${doc} has no layer table (| folder | libraries | holds | may use |)")
  endif()
  get_property(problems GLOBAL PROPERTY TAVROLIN_LAYER_PROBLEMS)
  if(problems)
    list(JOIN problems "\n  " listed)
    message(FATAL_ERROR "The layer table of ${doc} cannot be read:\n  ${listed}")
  endif()
  set_property(GLOBAL PROPERTY TAVROLIN_LAYER_ROWS ${rows})
endfunction()

# The layers below the row `parent` (rows whose folders sit in it), bottom up, as folder names
# relative to it, into `out`: the order in which their libraries link one another.
function(tavrolin_layers_below parent out)
  get_property(rows GLOBAL PROPERTY TAVROLIN_LAYER_ROWS)
  set(layers)
  foreach(row IN LISTS rows)
    string(FIND "${row}" "${parent}" at)
    if(at EQUAL 0 AND NOT row STREQUAL parent)
      string(REGEX REPLACE "^${parent}(.*)/$" "\\1" layer "${row}")
      list(PREPEND layers ${layer})
    endif()
  endforeach()
  set(${out} ${layers} PARENT_SCOPE)
endfunction()

# The folder that defines `target`, relative to the project ("" for the project's own, "../..."
# for one added from outside it), into `out`.
function(tavrolin_target_folder target out)
  get_target_property(dir ${target} SOURCE_DIR)
  file(RELATIVE_PATH dir ${PROJECT_SOURCE_DIR} ${dir})
  set(${out} "${dir}" PARENT_SCOPE)
endfunction()

# The row of `target`: the longest row folder that holds its folder, "" for none, into `out`.
function(tavrolin_layer_row target out)
  tavrolin_target_folder(${target} dir)
  get_property(rows GLOBAL PROPERTY TAVROLIN_LAYER_ROWS)
  set(found)
  set(length 0)
  foreach(row IN LISTS rows)
    string(LENGTH "${row}" row_length)
    string(FIND "${dir}/" "${row}" at)
    if(at EQUAL 0 AND row_length GREATER length)
      set(found ${row})
      set(length ${row_length})
    endif()
  endforeach()
  set(${out} "${found}" PARENT_SCOPE)
endfunction()

# Whether `target` is test code: named `*_test` or `*_testing`, or built from testing/ sources
# alone; into `out` (ON or OFF).
function(tavrolin_is_test_code target out)
  set(test_code OFF)
  get_target_property(sources ${target} SOURCES)
  if(target MATCHES "_test(ing)?$")
    set(test_code ON)
  elseif(sources)
    get_target_property(dir ${target} SOURCE_DIR)
    set(test_code ON)
    foreach(source IN LISTS sources)
      if(NOT IS_ABSOLUTE "${source}")
        set(source "${dir}/${source}")
      endif()
      if(NOT source MATCHES "/testing/")
        set(test_code OFF)
      endif()
    endforeach()
  endif()
  set(${out} ${test_code} PARENT_SCOPE)
endfunction()

# What `target` names to link (LINK_LIBRARIES, INTERFACE_LINK_LIBRARIES, with $<LINK_ONLY:...>
# unwrapped), into `out`.
function(tavrolin_linked_names target out)
  set(names)
  foreach(property LINK_LIBRARIES INTERFACE_LINK_LIBRARIES)
    get_target_property(values ${target} ${property})
    if(values)
      string(REGEX REPLACE "\\$<LINK_ONLY:([^>]*)>" "\\1" values "${values}")
      list(APPEND names ${values})
    endif()
  endforeach()
  set(${out} ${names} PARENT_SCOPE)
endfunction()

# Expands a list of uses to the targets they allow, into `out`. A folder adds the targets of its
# row and of the rows inside it, each with a marker "row:<folder>" that the caller replaces by
# what that row allows. A macro: it reads tavrolin_check_layer_links's targets, rows, row,
# members_<row> and closure_<target>, and adds to its problems.
macro(_tavrolin_expand_uses uses out)
  set(${out})
  foreach(use IN LISTS ${uses})
    if(use STREQUAL "*")
      list(APPEND ${out} ${targets})
    elseif(use MATCHES "/$")
      if(NOT use IN_LIST rows)
        list(APPEND problems "the row ${row} may use ${use}, which is no row of the table")
      endif()
      foreach(named_row IN LISTS rows)
        string(FIND "${named_row}" "${use}" at)
        if(at EQUAL 0)
          list(APPEND ${out} ${members_${named_row}} "row:${named_row}")
        endif()
      endforeach()
    elseif(TARGET ${use})
      list(APPEND ${out} ${use} ${closure_${use}})
    elseif(NOT WIN32 AND NOT (use MATCHES "_testing$" AND NOT TAVROLIN_BUILD_TESTS))
      list(APPEND problems "the row ${row} may use ${use}, which this build does not define")
    endif()
  endforeach()
endmacro()

function(tavrolin_check_layer_links)
  get_property(doc GLOBAL PROPERTY TAVROLIN_LAYER_DOC)
  get_property(rows GLOBAL PROPERTY TAVROLIN_LAYER_ROWS)
  set(problems)

  tavrolin_targets_below(${PROJECT_SOURCE_DIR} all_targets)
  # The project's targets: those of folders added from outside the project (GoogleTest, built
  # from its sources for Windows) are outside libraries, as found packages are.
  set(targets)
  foreach(target IN LISTS all_targets)
    get_target_property(type ${target} TYPE)
    tavrolin_target_folder(${target} dir)
    if(NOT type STREQUAL "UTILITY" AND NOT dir MATCHES "^\\.\\./")
      list(APPEND targets ${target})
    endif()
  endforeach()

  # Each target's row, its links to project targets and whether it is test code.
  foreach(target IN LISTS targets)
    tavrolin_target_folder(${target} dir)
    tavrolin_layer_row(${target} row)
    if(NOT "${dir}" STREQUAL "" AND "${row}" STREQUAL "")
      list(APPEND problems "${target} is defined in ${dir}/, which no row of the table holds")
    endif()
    set(row_of_${target} "${row}")
    list(APPEND members_${row} ${target})

    tavrolin_linked_names(${target} names)
    set(links)
    foreach(name IN LISTS names)
      if(name IN_LIST targets)
        list(APPEND links ${name})
      endif()
    endforeach()
    list(REMOVE_DUPLICATES links)
    set(links_of_${target} ${links})
    tavrolin_is_test_code(${target} test_code_${target})
  endforeach()

  # Each target's link closure, the links of the links first. A cycle of links, which CMake
  # accepts between static libraries, stops the configure step here.
  set(pending ${targets})
  while(pending)
    set(waiting)
    foreach(target IN LISTS pending)
      set(closure ${links_of_${target}})
      set(ready ON)
      foreach(link IN LISTS links_of_${target})
        if(NOT DEFINED closure_${link})
          set(ready OFF)
          break()
        endif()
        list(APPEND closure ${closure_${link}})
      endforeach()
      if(ready)
        list(REMOVE_DUPLICATES closure)
        set(closure_${target} "${closure}")
      else()
        list(APPEND waiting ${target})
      endif()
    endforeach()
    if("${waiting}" STREQUAL "${pending}")
      list(JOIN waiting ", " listed)
      message(FATAL_ERROR "${doc}: the links of ${listed} form a cycle")
    endif()
    set(pending ${waiting})
  endwhile()

  # What each row may use, then with what the rows it names may use, until nothing changes.
  foreach(row IN LISTS rows)
    get_property(uses GLOBAL PROPERTY TAVROLIN_LAYER_USES_${row})
    get_property(test_uses GLOBAL PROPERTY TAVROLIN_LAYER_TEST_USES_${row})
    _tavrolin_expand_uses(uses allowed_${row})
    _tavrolin_expand_uses(test_uses test_allowed_${row})
  endforeach()
  set(changed ON)
  while(changed)
    set(changed OFF)
    foreach(row IN LISTS rows)
      foreach(kind allowed test_allowed)
        set(before "${${kind}_${row}}")
        foreach(entry IN LISTS before)
          if(entry MATCHES "^row:(.*)$")
            list(APPEND ${kind}_${row} ${allowed_${CMAKE_MATCH_1}})
          endif()
        endforeach()
        list(REMOVE_DUPLICATES ${kind}_${row})
        if(NOT "${before}" STREQUAL "${${kind}_${row}}")
          set(changed ON)
        endif()
      endforeach()
    endforeach()
  endwhile()
  foreach(row IN LISTS rows)
    if("row:${row}" IN_LIST allowed_${row})
      list(APPEND problems "the row ${row} may use itself through the rows it names: a cycle")
    endif()
  endforeach()

  # Every link of every target, through the targets of no row, against the target's own row.
  foreach(target IN LISTS targets)
    set(row "${row_of_${target}}")
    if("${row}" STREQUAL "")
      continue()
    endif()
    set(test_code ${test_code_${target}})
    set(permitted ${allowed_${row}})
    if(test_code)
      list(APPEND permitted ${test_allowed_${row}})
    endif()
    get_property(uses GLOBAL PROPERTY TAVROLIN_LAYER_USES_${row})
    set(paths)
    foreach(link IN LISTS links_of_${target})
      list(APPEND paths "${target} -> ${link}")
    endforeach()
    while(paths)
      list(POP_FRONT paths path)
      string(REGEX REPLACE "^.* -> " "" used "${path}")
      set(used_row "${row_of_${used}}")
      if("${used_row}" STREQUAL "")
        foreach(link IN LISTS links_of_${used})
          list(APPEND paths "${path} -> ${link}")
        endforeach()
      elseif("*" IN_LIST uses)
        continue()
      elseif(test_code_${used} AND NOT test_code)
        list(APPEND problems "${path}: product code of ${row} links test code")
      elseif(test_code_${used} AND test_code AND "${row}" MATCHES "^${used_row}")
        # A test helper of the row that holds this one: the app core's, for its layers' tests.
        continue()
      elseif(NOT "${used_row}" STREQUAL "${row}" AND NOT used IN_LIST permitted)
        list(APPEND problems "${path}: ${row} may not use ${used_row}")
      endif()
    endwhile()
  endforeach()

  if(problems)
    list(JOIN problems "\n  " listed)
    message(FATAL_ERROR
            "The layer table of ${doc} does not allow this (a row may use what its \"may use\" "
            "column names, and what those may use in turn):\n  ${listed}")
  endif()
endfunction()
