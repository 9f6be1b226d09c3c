# Read by CPack once per generator (CPACK_PROJECT_CONFIG_FILE, cmake/packaging.cmake).
if(CPACK_GENERATOR STREQUAL "NSIS")
  set(CPACK_PACKAGE_FILE_NAME "${CPACK_PACKAGE_FILE_NAME}-setup")
elseif(CPACK_GENERATOR STREQUAL "DEB")
  # The bundle runs from its own folder; the Debian package places it in /opt/tavrolin.
  set(CPACK_PACKAGING_INSTALL_PREFIX /opt/tavrolin)
endif()
