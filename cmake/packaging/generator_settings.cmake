# Read by CPack once per generator (CPACK_PROJECT_CONFIG_FILE, cmake/packaging.cmake).
if(CPACK_GENERATOR STREQUAL "NSIS")
  set(CPACK_PACKAGE_FILE_NAME "${CPACK_PACKAGE_FILE_NAME}-setup")
elseif(CPACK_GENERATOR STREQUAL "DEB")
  # The bundle runs from its own folder; the Debian package places it in /usr/lib/tavrolin (a
  # folder of its own below one that other packages own too, so that removing it leaves no
  # warning about a parent folder) and adds the command, the desktop entry and the icon.
  set(CPACK_PACKAGING_INSTALL_PREFIX /usr/lib/tavrolin)
  set(CPACK_INSTALL_SCRIPTS ${CMAKE_CURRENT_LIST_DIR}/debian_files.cmake)
endif()
