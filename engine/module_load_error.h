#ifndef ENGINE_MODULE_LOAD_ERROR_H_
#define ENGINE_MODULE_LOAD_ERROR_H_

#include <string>

namespace engine {

// Why the last module load on this thread failed, as the system says it: dlerror()'s text
// (module_load_error_posix.cc), or GetLastError()'s message and number
// (module_load_error_windows.cc). Call right after the failed LoadLibraryW; "unknown reason" when
// the system gives none.
std::string LastModuleLoadError();

}  // namespace engine

#endif  // ENGINE_MODULE_LOAD_ERROR_H_
