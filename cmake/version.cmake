# The product's one version: 1.3.0+14 (numeric 1.3.0.14). It feeds the executable's version
# resource, --version, and the packages' names and metadata. Bump it in project() only.

set(TAVROLIN_VERSION_MAJOR ${PROJECT_VERSION_MAJOR})
set(TAVROLIN_VERSION_MINOR ${PROJECT_VERSION_MINOR})
set(TAVROLIN_VERSION_PATCH ${PROJECT_VERSION_PATCH})
set(TAVROLIN_VERSION_BUILD ${PROJECT_VERSION_TWEAK})
# The version as users read it: semantic version plus build number.
set(TAVROLIN_VERSION
    "${TAVROLIN_VERSION_MAJOR}.${TAVROLIN_VERSION_MINOR}.${TAVROLIN_VERSION_PATCH}+${TAVROLIN_VERSION_BUILD}")

# <tavrolin_version.h>: the same figures for C, C++ and resource scripts.
configure_file(${CMAKE_CURRENT_LIST_DIR}/tavrolin_version.h.in
               ${PROJECT_BINARY_DIR}/generated/tavrolin_version.h @ONLY)
add_library(tavrolin_version INTERFACE)
target_include_directories(tavrolin_version INTERFACE ${PROJECT_BINARY_DIR}/generated)
