# Run with `cmake -P` by the bundle target on Linux: places FILES (paths separated by "|") in
# DESTINATION with the run path "$ORIGIN" alone, so that the bundle's executable and libraries
# find each other beside themselves and the loader searches no folder of the build tree, for them
# or for the system's libraries. A file is placed again only when its build is newer than the
# placed copy.
string(REPLACE "|" ";" files "${FILES}")
foreach(file IN LISTS files)
  get_filename_component(name "${file}" NAME)
  set(placed "${DESTINATION}/${name}")
  if(NOT EXISTS "${placed}" OR "${file}" IS_NEWER_THAN "${placed}")
    file(COPY_FILE "${file}" "${placed}")
    file(RPATH_SET FILE "${placed}" NEW_RPATH "$ORIGIN")
    # The copy's own time, so that an unchanged build is not placed again.
    file(TOUCH_NOCREATE "${placed}")
  endif()
endforeach()
