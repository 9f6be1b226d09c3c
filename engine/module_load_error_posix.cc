#include <dlfcn.h>

#include "engine/module_load_error.h"

namespace engine {

// The headless LoadLibraryW is dlopen; nothing else calls into the loader before this reads its
// error.
std::string LastModuleLoadError() {
  const char* reason = dlerror();
  return reason != nullptr ? reason : "unknown reason";
}

}  // namespace engine
