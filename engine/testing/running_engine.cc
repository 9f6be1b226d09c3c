/*
 * Drives a live engine for tests from the thread that calls it. RunningEngine creates an engine
 * and a view controller from EngineOptions, then keeps the handles until Destroy. Replies and
 * channel messages reach the test through callbacks that run while a message loop turns, so
 * RunCommand sends first and then waits in PumpUntil for its callback to set a flag.
 * ChannelRecorder stores what arrives on a channel, and Respond answers a stored message later
 * through its handle.
 */
#include "engine/testing/running_engine.h"

#include <flutter_windows_extensions.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <utility>

namespace engine_testing {

bool PumpUntil(const std::function<bool()>& done) {
  // A ticker wakes the loop now and then, so the deadline is checked even when nothing comes.
  const DWORD thread = GetCurrentThreadId();
  std::atomic<bool> pumping(true);
  // The thread holds a reference to the local `pumping`, so it must be joined before this function
  // returns.
  std::thread ticker([&pumping, thread] {
    while (pumping.load()) {
      PostThreadMessageW(thread, WM_NULL, 0, 0);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  });
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  MSG msg;
  // The order matters: `done` is tested before GetMessageW can block, so a condition that already
  // holds returns without waiting for a message. GetMessageW gives 0 on WM_QUIT and -1 on an
  // error, and both end the loop early.
  while (!done() && std::chrono::steady_clock::now() < deadline &&
         GetMessageW(&msg, nullptr, 0, 0) > 0) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  pumping.store(false);
  ticker.join();
  return done();
}

void PumpPending() {
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
}

EngineOptions WithArguments(std::vector<std::string> arguments) {
  EngineOptions options;
  options.arguments = std::move(arguments);
  return options;
}

FlutterDesktopEngineProperties MakeProperties(const EngineOptions& options,
                                              std::vector<const char*>* argv) {
  argv->clear();
  for (const std::string& argument : options.arguments) argv->push_back(argument.c_str());
  // Value-initialized, so fields not set below are zero.
  FlutterDesktopEngineProperties properties{};
  properties.assets_path = L"data\\flutter_assets";
  properties.icu_data_path = L"data\\icudtl.dat";
  properties.aot_library_path = options.aot_library_path.c_str();
  properties.entry_point = options.entry_point.c_str();
  properties.entry_point_argc = static_cast<int32_t>(argv->size());
  // With no arguments the engine gets a count of 0 and a null array; with "frame" and "close" it
  // gets 2 and the vector's storage.
  properties.entry_point_argv = argv->empty() ? nullptr : argv->data();
  return properties;
}

RunningEngine::RunningEngine(const EngineOptions& options) {
  std::vector<const char*> argv;
  const FlutterDesktopEngineProperties properties = MakeProperties(options, &argv);
  engine_ = FlutterDesktopEngineCreate(&properties);
  messenger_ = FlutterDesktopEngineGetMessenger(engine_);
  controller_ = FlutterDesktopViewControllerCreate(800, 600, engine_);
}

std::string RunningEngine::RunCommand(const std::string& command) {
  struct Answer {
    bool arrived = false;
    std::string text;
  } answer;
  // Captures nothing, so it converts to a plain function pointer; the answer travels through
  // `user_data`.
  const FlutterDesktopBinaryReply on_reply = [](const uint8_t* data, size_t size, void* user_data) {
    auto* answer = static_cast<Answer*>(user_data);
    answer->text.assign(reinterpret_cast<const char*>(data), size);
    answer->arrived = true;
  };
  // A refused send skips the wait and gives the same empty string as a timeout.
  if (!FlutterDesktopMessengerSendWithReply(messenger_, "test/command",
                                            reinterpret_cast<const uint8_t*>(command.data()),
                                            command.size(), on_reply, &answer) ||
      !PumpUntil([&answer] { return answer.arrived; })) {
    return "";
  }
  return answer.text;
}

int RunningEngine::Destroy() {
  // Lets the destructor run after an explicit Destroy without destroying the controller twice.
  if (controller_ == nullptr) return 0;
  const int exit_code = FlutterDesktopViewControllerDestroyAndGetExitCode(controller_);
  controller_ = nullptr;
  engine_ = nullptr;
  messenger_ = nullptr;
  return exit_code;
}

ChannelRecorder::ChannelRecorder(FlutterDesktopMessengerRef messenger, const char* channel)
    : platform_thread_(GetCurrentThreadId()) {
  FlutterDesktopMessengerSetCallback(messenger, channel, &ChannelRecorder::OnMessage, this);
}

void ChannelRecorder::OnMessage(FlutterDesktopMessengerRef, const FlutterDesktopMessage* message,
                                void* user_data) {
  auto* recorder = static_cast<ChannelRecorder*>(user_data);
  // Copies by size, so zero bytes inside a message are kept.
  recorder->messages_.push_back(
      Message{std::string(reinterpret_cast<const char*>(message->message), message->message_size),
              message->response_handle, GetCurrentThreadId() == recorder->platform_thread_});
}

void Respond(FlutterDesktopMessengerRef messenger,
             const FlutterDesktopMessageResponseHandle* handle, const std::string& text) {
  FlutterDesktopMessengerSendResponse(messenger, handle,
                                      reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

}  // namespace engine_testing
