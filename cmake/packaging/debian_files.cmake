# The Debian package's files outside the program's folder (/usr/lib/tavrolin), added while CPack
# stages the package (CPACK_INSTALL_SCRIPTS, cmake/packaging/generator_settings.cmake):
#   /usr/bin/tavrolin                                  the command on PATH, a link to the program
#   /usr/share/applications/tavrolin.desktop           the desktop entry (runs in the program's
#                                                      folder, where the example configuration is)
#   /usr/share/icons/hicolor/256x256/apps/tavrolin.png its icon
# Every folder above them belongs to other packages too, so that removing the package leaves them.

# The package's root while it is staged. file(INSTALL) would put DESTDIR (that root) in front
# once more; these calls take the paths as given.
set(root "${CPACK_TEMPORARY_INSTALL_DIRECTORY}")
set(applications "${root}/usr/share/applications")
set(icons "${root}/usr/share/icons/hicolor/256x256/apps")
file(MAKE_DIRECTORY "${root}/usr/bin" "${applications}" "${icons}")
file(CREATE_LINK ../lib/tavrolin/tavrolin "${root}/usr/bin/tavrolin" SYMBOLIC)
file(COPY_FILE "${CPACK_TAVROLIN_DESKTOP_ENTRY}" "${applications}/tavrolin.desktop")
file(COPY_FILE "${CPACK_TAVROLIN_PNG_ICON}" "${icons}/tavrolin.png")
