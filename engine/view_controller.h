#ifndef ENGINE_VIEW_CONTROLLER_H_
#define ENGINE_VIEW_CONTROLLER_H_

#include <flutter_windows.h>

#include <memory>

#include "engine/engine.h"

// The object behind FlutterDesktopViewControllerRef: owns the engine it took over.
struct FlutterDesktopViewController {
  std::unique_ptr<FlutterDesktopEngine> engine;
};

#endif  // ENGINE_VIEW_CONTROLLER_H_
