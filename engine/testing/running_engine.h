#ifndef ENGINE_TESTING_RUNNING_ENGINE_H_
#define ENGINE_TESTING_RUNNING_ENGINE_H_

#include <flutter_windows.h>

#include <functional>
#include <string>
#include <vector>

namespace engine_testing {

// Runs the calling thread's message loop (GetMessageW, DispatchMessageW) until `done` returns
// true or five seconds pass; returns done(). The calling thread is the engine's platform thread.
bool PumpUntil(const std::function<bool()>& done);

// Runs the message loop until every message queued so far has been dispatched.
void PumpPending();

// How to start the test application module (engine/testing/test_app_module.cc).
struct EngineOptions {
  std::wstring aot_library_path = L"data\\app.so";
  std::string entry_point;
  std::vector<std::string> arguments;
};

// Options with the default module and these entry-point arguments (commands of the module).
EngineOptions WithArguments(std::vector<std::string> arguments);

// The properties record for `options`; valid while `options` and `argv` live.
FlutterDesktopEngineProperties MakeProperties(const EngineOptions& options,
                                              std::vector<const char*>* argv);

// An engine running the test module behind a view controller, on the calling thread.
class RunningEngine {
 public:
  explicit RunningEngine(const EngineOptions& options = EngineOptions());
  ~RunningEngine() { Destroy(); }

  RunningEngine(const RunningEngine&) = delete;
  RunningEngine& operator=(const RunningEngine&) = delete;

  FlutterDesktopViewControllerRef controller() const { return controller_; }
  FlutterDesktopEngineRef engine() const { return engine_; }
  FlutterDesktopMessengerRef messenger() const { return messenger_; }

  // Runs a command of the test module (sent on "test/command") and waits for its answer: "ok",
  // "refused", or empty when none came in time.
  std::string RunCommand(const std::string& command);

  // Destroys the view controller (and the engine), once; returns the exit code the module gave
  // last (0 when none, and on later calls).
  int Destroy();

 private:
  FlutterDesktopEngineRef engine_ = nullptr;
  FlutterDesktopViewControllerRef controller_ = nullptr;
  FlutterDesktopMessengerRef messenger_ = nullptr;
};

// A channel callback that records each message and keeps its response handle unanswered.
class ChannelRecorder {
 public:
  struct Message {
    std::string bytes;
    const FlutterDesktopMessageResponseHandle* response_handle;
    bool on_platform_thread;
  };

  ChannelRecorder(FlutterDesktopMessengerRef messenger, const char* channel);

  const std::vector<Message>& messages() const { return messages_; }
  bool WaitForMessages(size_t count) {
    return PumpUntil([this, count] { return messages_.size() >= count; });
  }

 private:
  static void OnMessage(FlutterDesktopMessengerRef messenger, const FlutterDesktopMessage* message,
                        void* user_data);

  const DWORD platform_thread_;
  std::vector<Message> messages_;
};

// Answers a recorded message with `text`.
void Respond(FlutterDesktopMessengerRef messenger,
             const FlutterDesktopMessageResponseHandle* handle, const std::string& text);

}  // namespace engine_testing

#endif  // ENGINE_TESTING_RUNNING_ENGINE_H_
