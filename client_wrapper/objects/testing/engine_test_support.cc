/*
 * Runs an engine on the test's own thread and lets a test wait for replies that arrive through the
 * message loop. RelayFromModule packs a channel and payload into one request, the handler set in
 * the RunningEngine constructor records what the module forwards, and WaitForRelayedReplies pumps
 * messages until enough replies are stored.
 */
#include "client_wrapper/objects/testing/engine_test_support.h"

#include <windows.h>

#include <thread>

namespace flutter {
namespace testing {
namespace {

void DispatchPendingMessages() {
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
}

}  // namespace

Bytes ToBytes(const std::string& text) { return Bytes(text.begin(), text.end()); }

Bytes CopyBytes(const uint8_t* bytes, size_t size) {
  return size == 0 ? Bytes() : Bytes(bytes, bytes + size);
}

ProjectDescription ChannelTestProject() {
  const std::string module_path = CHANNEL_TEST_MODULE_PATH;
  ProjectDescription project;
  project.aot_library_path = std::wstring(module_path.begin(), module_path.end());
  return project;
}

bool PumpMessagesUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  // The condition is tested before the deadline, so one that already holds succeeds even with a
  // zero time-out.
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    DispatchPendingMessages();
    // Yields the processor between rounds instead of spinning.
    std::this_thread::sleep_for(std::chrono::microseconds(100));
  }
  return true;
}

void PumpMessagesFor(std::chrono::milliseconds duration) {
  const auto deadline = std::chrono::steady_clock::now() + duration;
  // The predicate ends the wait, and the doubled limit keeps the time-out behind it: for 50 ms,
  // the predicate turns true after 50 and the limit lies at 100.
  PumpMessagesUntil([deadline] { return std::chrono::steady_clock::now() > deadline; },
                    duration * 2);
}

RunningEngine::RunningEngine(const ProjectDescription& project)
    : controller_(std::make_unique<FlutterViewController>(320, 240, project)) {
  // Without a view no handler is set, so relayed_replies_ stays empty.
  if (controller_->GetView() == nullptr) return;
  messenger().SetMessageHandler("test.relay.reply",
                                [this](const uint8_t* bytes, size_t size, BinaryReply reply) {
                                  relayed_replies_.push_back(CopyBytes(bytes, size));
                                  reply(nullptr, 0);
                                });
}

RunningEngine::~RunningEngine() = default;

void RunningEngine::RelayFromModule(const std::string& channel, const Bytes& payload, int times) {
  Bytes message = ToBytes(channel);
  // The zero byte ends the channel name: channel "a" with payload {1, 2} is sent as 0x61, 0, 1, 2.
  // The name itself must therefore contain no zero byte.
  message.push_back(0);
  message.insert(message.end(), payload.begin(), payload.end());
  messenger().Send(times == 2 ? "test.relay_twice" : "test.relay", message.data(), message.size());
}

bool RunningEngine::WaitForRelayedReplies(size_t count) {
  return PumpMessagesUntil([this, count] { return relayed_replies_.size() >= count; });
}

}  // namespace testing
}  // namespace flutter
