// Test fixture of the Flutter window's tests (flutter_window_test.cc, and on Linux
// flutter_window_headless_test.cc). Its source stands in for the program's plugin registrant: it
// records how the window registered the plugins and when the engine's registrars went down.
// Projects run the host test module (host/testing/host_test_module.cc). Platform thread only.
#ifndef HOST_TESTING_FLUTTER_WINDOW_FIXTURE_H_
#define HOST_TESTING_FLUTTER_WINDOW_FIXTURE_H_

#include <gtest/gtest.h>
#include <windows.h>

#include "client_wrapper/objects/flutter_engine.h"
#include "client_wrapper/objects/project_description.h"
#include "host/flutter_window.h"

namespace host_testing {

// What the window did when it registered the plugins.
struct Registration {
  int calls = 0;
  flutter::FlutterEngine* engine = nullptr;
  HWND view_parent_at_call = nullptr;
};

// What a plugin's registrar saw when the engine went down.
struct EngineShutdownRecord {
  bool registrar_destroyed = false;
  bool quit_posted_before = false;
  // With `send_to` set: the registrar's destruction handler sends WM_FONTCHANGE to that window,
  // re-entering it while the engine shuts down, and records whether the window still held its
  // view controller then (the message would reach a controller being deleted).
  FlutterWindow* send_to = nullptr;
  bool message_sent = false;
  bool window_held_controller = false;
};

// What a test may read of the window's insides.
class FlutterWindowTestPeer {
 public:
  static bool HasController(const FlutterWindow& window) {
    window.platform_thread_.Check();
    return window.flutter_controller_ != nullptr;
  }
};

// Since the last FlutterWindowTest::SetUp.
extern Registration registration;
extern EngineShutdownRecord shutdown_record;

// A project running the host test module from `entry`.
flutter::ProjectDescription TestModuleProject(const char* entry);

// The module draws one frame and stays until the window closes.
inline flutter::ProjectDescription StayOpenProject() { return TestModuleProject("StayOpenMain"); }

class FlutterWindowTest : public ::testing::Test {
 protected:
  void SetUp() override;

  // Creates `window` as the program does: "Tavrolin" at 10, 10 sized 1440 by 900.
  static bool Create(FlutterWindow* window);
};

}  // namespace host_testing

#endif  // HOST_TESTING_FLUTTER_WINDOW_FIXTURE_H_
