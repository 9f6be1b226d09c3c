#ifndef ENGINE_APP_ENGINE_API_H_
#define ENGINE_APP_ENGINE_API_H_

#include <tavrolin_app_module.h>

struct FlutterDesktopEngine;

namespace engine {

// The table of engine calls handed to the module's entry function, bound to `engine`. Each call
// is ignored (returning false where it returns a value) unless made on the engine's UI thread.
TavrolinAppEngineApi MakeAppEngineApi(FlutterDesktopEngine* engine);

}  // namespace engine

#endif  // ENGINE_APP_ENGINE_API_H_
