#ifndef CLIENT_WRAPPER_OBJECTS_TESTING_ENGINE_TEST_SUPPORT_H_
#define CLIENT_WRAPPER_OBJECTS_TESTING_ENGINE_TEST_SUPPORT_H_

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "client_wrapper/objects/binary_messenger.h"
#include "client_wrapper/objects/flutter_view_controller.h"
#include "client_wrapper/objects/project_description.h"

namespace flutter {
namespace testing {

using Bytes = std::vector<uint8_t>;

Bytes ToBytes(const std::string& text);
// A copy of |size| bytes at |bytes|, which may be none when |size| is 0.
Bytes CopyBytes(const uint8_t* bytes, size_t size);

// A project that runs the channel test module
// (client_wrapper/objects/testing/channel_test_module.cc).
ProjectDescription ChannelTestProject();

// Runs the calling (platform) thread's message loop until |done| returns true or |timeout|
// passes; returns the last value of |done|.
bool PumpMessagesUntil(const std::function<bool()>& done,
                       std::chrono::milliseconds timeout = std::chrono::seconds(10));

// Runs the message loop for |duration|, for checks that something does not happen.
void PumpMessagesFor(std::chrono::milliseconds duration);

// A running engine with the channel test module, on the calling thread as platform thread.
// Records every reply the module forwards on "test.relay.reply".
class RunningEngine {
 public:
  explicit RunningEngine(const ProjectDescription& project = ChannelTestProject());
  ~RunningEngine();

  FlutterViewController& controller() { return *controller_; }
  BinaryMessenger& messenger() { return *controller_->GetEngine()->GetMessenger(); }

  // Makes the module send |payload| on |channel| (|times| times in a row, 1 or 2); the replies
  // arrive in relayed_replies(). The request itself is a Send without a reply.
  void RelayFromModule(const std::string& channel, const Bytes& payload, int times = 1);
  const std::vector<Bytes>& relayed_replies() const { return relayed_replies_; }

  // Waits for |count| relayed replies in all; false on time-out.
  bool WaitForRelayedReplies(size_t count);

  // Shuts the engine down now.
  void Shutdown() { controller_.reset(); }

 private:
  std::unique_ptr<FlutterViewController> controller_;
  std::vector<Bytes> relayed_replies_;
};

}  // namespace testing
}  // namespace flutter

#endif  // CLIENT_WRAPPER_OBJECTS_TESTING_ENGINE_TEST_SUPPORT_H_
