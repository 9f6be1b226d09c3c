# The packages (CPack), made by scripts/package.sh (into build/packages/) from the installed bundle
# (cmake/bundle.cmake), stripped:
#   Windows  tavrolin-<version>-windows-x64.zip         the bundle in a folder of that name
#            tavrolin-<version>-windows-x64-setup.exe   the per-user installer
#                                                       (cmake/packaging/NSIS.template.in)
#   Linux    tavrolin-<version>-linux-x86_64.tar.gz     the bundle in a folder of that name
#            tavrolin_<version>_amd64.deb               the bundle in /usr/lib/tavrolin, the command
#                                                       /usr/bin/tavrolin, a desktop entry and its
#                                                       icon (cmake/packaging/debian_files.cmake)
# Each holds example/google-services.json beside the executable (cmake/bundle.cmake), so that the
# program started in its own folder (the Start-menu shortcut, the desktop entry) finds a
# configuration; users replace it with their own.
# The version is the build's (cmake/version.cmake).

set(CPACK_PACKAGE_NAME tavrolin)
set(CPACK_PACKAGE_VENDOR Tavrolin)
set(CPACK_PACKAGE_VERSION ${TAVROLIN_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Tavrolin desktop application")
set(CPACK_PACKAGE_INSTALL_DIRECTORY Tavrolin)
set(CPACK_PACKAGE_INSTALL_REGISTRY_KEY Tavrolin)
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_STRIP_FILES ON)
# Packages hold the bundle only; the build's own install of all targets is not needed first.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)

if(WIN32)
  set(CPACK_GENERATOR ZIP NSIS)
  set(CPACK_PACKAGE_FILE_NAME tavrolin-${TAVROLIN_VERSION}-windows-x64)
  set(CPACK_MODULE_PATH ${CMAKE_CURRENT_LIST_DIR}/packaging)
  set(CPACK_NSIS_DISPLAY_NAME Tavrolin)
  set(CPACK_NSIS_COMPRESSOR "/SOLID lzma")
  # Values of the installer's template of our own.
  set(CPACK_TAVROLIN_FILE_VERSION ${PROJECT_VERSION})
  set(CPACK_TAVROLIN_COPYRIGHT "Copyright (C) 2026 Tavrolin. All rights reserved.")
  set(CPACK_TAVROLIN_ICON ${PROJECT_SOURCE_DIR}/host/resources/app_icon.ico)
else()
  set(CPACK_GENERATOR TGZ DEB)
  set(CPACK_PACKAGE_FILE_NAME tavrolin-${TAVROLIN_VERSION}-linux-x86_64)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_MAINTAINER "Tavrolin")
  set(CPACK_DEBIAN_PACKAGE_SECTION misc)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
  # Read by cmake/packaging/debian_files.cmake.
  set(CPACK_TAVROLIN_DESKTOP_ENTRY ${CMAKE_CURRENT_LIST_DIR}/packaging/tavrolin.desktop)
  set(CPACK_TAVROLIN_PNG_ICON ${PROJECT_SOURCE_DIR}/host/resources/app_icon.png)
endif()
# Per generator: the installer's name, the Debian package's folder.
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_LIST_DIR}/packaging/generator_settings.cmake)

include(CPack)
