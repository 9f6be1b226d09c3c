/*
 * Runs BinaryMessengerImpl against a real engine in both directions: messages sent to the module,
 * and messages relayed from the module to native handlers. Most tests share a fixture that owns
 * the engine. They register a handler or send a message, pump the message loop until the answer
 * shows up, and only then compare, because nothing is delivered unless the loop runs. Some keep a
 * reply and answer it later, to cover duplicate answers and answers after shutdown. The shutdown
 * race makes a new engine for each round, and one test passes a plain function as the reply and
 * needs no engine.
 */
#include "client_wrapper/objects/binary_messenger_impl.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "client_wrapper/objects/testing/engine_test_support.h"

namespace flutter {
namespace testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Compared with the whole captured standard error, newline included, so any extra output fails the
// test as well as a missing line.
constexpr char kDuplicateResponseLine[] =
    "Error: Response can be set only once. Ignoring duplicate response.\n";

class BinaryMessengerImplTest : public ::testing::Test {
 protected:
  // A fatal failure in SetUp keeps the test body from running, so no test works with an engine
  // that has no view.
  void SetUp() override { ASSERT_NE(engine_.controller().GetView(), nullptr); }

  // Registers a handler on |channel| that keeps each message's reply for the test to answer.
  void KeepRepliesOn(const std::string& channel) {
    engine_.messenger().SetMessageHandler(
        channel, [this](const uint8_t* bytes, size_t size, BinaryReply reply) {
          // The engine may free the message once the handler returns, so the bytes are copied for
          // later checks.
          messages_.push_back(CopyBytes(bytes, size));
          // Storing the reply without calling it leaves the message unanswered until the test
          // decides to answer.
          replies_.push_back(std::move(reply));
        });
  }

  // Declared first and so destroyed last: replies still kept by a test are gone before the engine
  // object is.
  RunningEngine engine_;
  std::vector<Bytes> messages_;
  std::vector<BinaryReply> replies_;
};

TEST_F(BinaryMessengerImplTest, SendWithReplyGetsTheModulesAnswer) {
  // An optional tells "no answer yet" from an empty answer, which is a valid outcome.
  std::optional<Bytes> answer;
  const Bytes message = ToBytes("ping");
  engine_.messenger().Send(
      "test.echo", message.data(), message.size(),
      [&](const uint8_t* bytes, size_t size) { answer = CopyBytes(bytes, size); });
  ASSERT_TRUE(PumpMessagesUntil([&] { return answer.has_value(); }));
  EXPECT_EQ(*answer, message);
}

TEST_F(BinaryMessengerImplTest, HandlerAnswersModuleMessage) {
  engine_.messenger().SetMessageHandler("native.echo",
                                        [](const uint8_t* bytes, size_t size, BinaryReply reply) {
                                          Bytes answer = CopyBytes(bytes, size);
                                          // The added character shows that the answer came from
                                          // this handler and is not the message sent back: "hi"
                                          // must return as "hi!".
                                          answer.push_back('!');
                                          reply(answer.data(), answer.size());
                                        });
  engine_.RelayFromModule("native.echo", ToBytes("hi"));
  ASSERT_TRUE(engine_.WaitForRelayedReplies(1));
  EXPECT_THAT(engine_.relayed_replies(), ElementsAre(ToBytes("hi!")));
}

TEST_F(BinaryMessengerImplTest, UnknownChannelGetsEmptyReply) {
  engine_.RelayFromModule("nobody.listens", ToBytes("hello"));
  ASSERT_TRUE(engine_.WaitForRelayedReplies(1));
  // One reply that is empty, not an empty list: the sender is answered even though nobody listens.
  EXPECT_THAT(engine_.relayed_replies(), ElementsAre(IsEmpty()));
}

TEST_F(BinaryMessengerImplTest, SecondHandlerReplacesFirst) {
  int first_calls = 0;
  engine_.messenger().SetMessageHandler("native.swap",
                                        [&](const uint8_t*, size_t, BinaryReply reply) {
                                          ++first_calls;
                                          // Answers even though it should not run: if it were
                                          // called, the wait below would still end and the test
                                          // would fail on the count and the answer.
                                          reply(nullptr, 0);
                                        });
  engine_.messenger().SetMessageHandler("native.swap",
                                        [](const uint8_t*, size_t, BinaryReply reply) {
                                          const Bytes answer = ToBytes("second");
                                          reply(answer.data(), answer.size());
                                        });
  engine_.RelayFromModule("native.swap", ToBytes("?"));
  ASSERT_TRUE(engine_.WaitForRelayedReplies(1));
  EXPECT_EQ(first_calls, 0);
  EXPECT_THAT(engine_.relayed_replies(), ElementsAre(ToBytes("second")));
}

TEST_F(BinaryMessengerImplTest, RemovedHandlerIsNotCalled) {
  int calls = 0;
  engine_.messenger().SetMessageHandler("native.gone",
                                        [&](const uint8_t*, size_t, BinaryReply) { ++calls; });
  engine_.messenger().SetMessageHandler("native.gone", nullptr);
  // Clearing a channel that never had a handler is harmless too.
  engine_.messenger().SetMessageHandler("native.never", nullptr);
  // Relayed only after the handler is cleared, so the channel must behave like one that never had
  // a handler: one empty reply and no call.
  engine_.RelayFromModule("native.gone", ToBytes("?"));
  ASSERT_TRUE(engine_.WaitForRelayedReplies(1));
  EXPECT_EQ(calls, 0);
  EXPECT_THAT(engine_.relayed_replies(), ElementsAre(IsEmpty()));
}

TEST_F(BinaryMessengerImplTest, HandlerMayRemoveItself) {
  int calls = 0;
  engine_.messenger().SetMessageHandler(
      "native.once", [&](const uint8_t*, size_t, BinaryReply reply) {
        ++calls;
        // Removes the registration while its handler is still running. The answer below must still
        // get through, so the reply cannot depend on the map entry.
        engine_.messenger().SetMessageHandler("native.once", nullptr);
        const Bytes answer = ToBytes("once");
        reply(answer.data(), answer.size());
      });
  // Two messages in a row: the first reaches the handler, which removes itself, and the second
  // finds none. So there is one call, and the replies are "once" and then an empty one.
  engine_.RelayFromModule("native.once", ToBytes("?"), 2);
  ASSERT_TRUE(engine_.WaitForRelayedReplies(2));
  EXPECT_EQ(calls, 1);
  EXPECT_THAT(engine_.relayed_replies(), ElementsAre(ToBytes("once"), IsEmpty()));
}

TEST_F(BinaryMessengerImplTest, SecondAnswerIsRefusedWithOneLine) {
  KeepRepliesOn("native.kept");
  engine_.RelayFromModule("native.kept", ToBytes("?"));
  ASSERT_TRUE(PumpMessagesUntil([&] { return replies_.size() == 1; }));

  // Copies share the one response: whichever answers second is refused.
  BinaryReply copy = replies_[0];
  const Bytes first = ToBytes("first");
  const Bytes second = ToBytes("second");
  ::testing::internal::CaptureStderr();
  // The first call uses up the response. The next two are refused, one through the same object and
  // one through its copy, so the error line is expected twice.
  replies_[0](first.data(), first.size());
  replies_[0](second.data(), second.size());
  copy(second.data(), second.size());
  const std::string errors = ::testing::internal::GetCapturedStderr();

  EXPECT_EQ(errors, std::string(kDuplicateResponseLine) + kDuplicateResponseLine);
  ASSERT_TRUE(engine_.WaitForRelayedReplies(1));
  // The expected reply is already in. Pumping a little longer gives a wrongly sent second one time
  // to arrive, which the exact list below would catch.
  PumpMessagesFor(std::chrono::milliseconds(20));
  EXPECT_THAT(engine_.relayed_replies(), ElementsAre(first));
}

TEST_F(BinaryMessengerImplTest, AnswerAfterShutdownIsDroppedSilently) {
  KeepRepliesOn("native.late");
  engine_.RelayFromModule("native.late", ToBytes("?"));
  ASSERT_TRUE(PumpMessagesUntil([&] { return replies_.size() == 1; }));
  // The reply outlives the engine here, so the calls below have nothing left to deliver to.
  engine_.Shutdown();

  ::testing::internal::CaptureStderr();
  const Bytes answer = ToBytes("late");
  replies_[0](answer.data(), answer.size());
  // With a running engine a second answer writes the duplicate line. After shutdown neither call
  // may write anything.
  replies_[0](answer.data(), answer.size());
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
  replies_.clear();  // The last copy gives the messenger reference back.
}

// A handler that lets the engine free its message early and hands its answer over is answered,
// whether the engine offers both functions or (an engine without them) keeps the message and
// copies the answer; a second answer is refused as with a plain reply.
TEST_F(BinaryMessengerImplTest, AnAnswerHandedOverReachesTheModuleWithOrWithoutTheEngineFunctions) {
  // The raw engine messenger is needed because each case builds its own BinaryMessengerImpl with a
  // chosen set of functions.
  const FlutterDesktopMessengerRef engine_messenger = FlutterDesktopPluginRegistrarGetMessenger(
      engine_.controller().GetEngine()->GetPluginRegistrar("test"));
  const struct {
    const char* channel;
    ResponseFunctions functions;
  } cases[] = {
      {"native.taken",
       {&FlutterDesktopMessengerSendResponseTakingBuffer, &FlutterDesktopMessengerReleaseMessage}},
      {"native.copied", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.channel);
    BinaryMessengerImpl messenger(engine_messenger, c.functions);
    Bytes message;
    std::string errors;
    messenger.SetMessageHandler(
        c.channel, [&](const uint8_t* bytes, size_t size, BinaryReply reply) {
          // Must come before the release below, after which the message's bytes may no longer be
          // read.
          message = CopyBytes(bytes, size);
          ReleaseIncomingMessage(reply);
          // The channel name serves as the answer, so a reply left from the first case cannot pass
          // for that of the second.
          ReplyTakingBuffer(reply, ToBytes(c.channel));
          ReleaseIncomingMessage(reply);  // Answered: nothing left to release.
          ::testing::internal::CaptureStderr();
          ReplyTakingBuffer(reply, ToBytes("second"));
          errors = ::testing::internal::GetCapturedStderr();
        });
    // Replies from the earlier case may already be listed, so the wait is for one more than the
    // present count.
    const size_t before = engine_.relayed_replies().size();
    engine_.RelayFromModule(c.channel, ToBytes("?"));
    ASSERT_TRUE(engine_.WaitForRelayedReplies(before + 1));
    EXPECT_EQ(message, ToBytes("?"));
    EXPECT_EQ(engine_.relayed_replies().back(), ToBytes(c.channel));
    EXPECT_EQ(errors, kDuplicateResponseLine);
    // The destructor does not unregister handlers. Without this the engine would keep a pointer to
    // a registration freed at the end of the round.
    messenger.SetMessageHandler(c.channel, nullptr);
  }
}

// Any other reply is called with the bytes handed over, and has no message to release.
TEST(ReplyTakingBufferTest, AReplyNotOfTheEngineIsCalledWithTheBytes) {
  std::vector<Bytes> received;
  const BinaryReply reply = [&](const uint8_t* bytes, size_t size) {
    received.push_back(CopyBytes(bytes, size));
  };
  ReleaseIncomingMessage(reply);
  ReplyTakingBuffer(reply, ToBytes("bytes"));
  // Exactly one entry, so the release above must not have called the reply.
  EXPECT_THAT(received, ElementsAre(ToBytes("bytes")));
}

// Replies answered on other threads while the platform thread shuts the engine down: each
// answer either reaches the engine before it turns unavailable or is dropped; nothing races or
// leaks. A few rounds, so that answers land before, during and after the shut-down.
TEST(BinaryMessengerImplShutdownTest, AnswersFromOtherThreadsRaceShutdown) {
  for (int round = 0; round < 5; ++round) {
    RunningEngine engine;
    ASSERT_NE(engine.controller().GetView(), nullptr);
    std::vector<BinaryReply> replies;
    engine.messenger().SetMessageHandler(
        "native.threaded",
        [&replies](const uint8_t*, size_t, BinaryReply reply) { replies.push_back(reply); });
    // Two messages give two independent replies, one for each thread below.
    engine.RelayFromModule("native.threaded", ToBytes("?"), 2);
    ASSERT_TRUE(PumpMessagesUntil([&] { return replies.size() == 2; }));

    // Holds the threads back until all have started, so that their answers fall close to the
    // shutdown. They refer to it, so they must be joined before it goes out of scope.
    std::atomic<bool> go{false};
    std::vector<std::thread> answerers;
    for (BinaryReply& reply : replies) {
      // Each thread owns its reply. The lambda is mutable so that it can clear that reply itself.
      answerers.emplace_back([&go, reply = std::move(reply)]() mutable {
        while (!go.load()) std::this_thread::yield();
        const Bytes answer = ToBytes("from a thread");
        reply(answer.data(), answer.size());
        reply = nullptr;  // Gives the messenger reference back on this thread.
      });
    }
    // Leaves the threads as the only holders of the replies, so the last reference is given back
    // on a thread and not here.
    replies.clear();
    // Raised before the shutdown and not waited for, so the answers and the shutdown overlap.
    go.store(true);
    engine.Shutdown();
    // Joined before the engine object and the flag are destroyed. Destroying a thread that is
    // still joinable would end the process.
    for (std::thread& answerer : answerers) answerer.join();
  }
}

TEST_F(BinaryMessengerImplTest, SendToChannelWithoutModuleHandlerGetsEmptyReply) {
  std::optional<Bytes> answer;
  const Bytes message = ToBytes("?");
  engine_.messenger().Send(
      "module.nobody", message.data(), message.size(),
      [&](const uint8_t* bytes, size_t size) { answer = CopyBytes(bytes, size); });
  ASSERT_TRUE(PumpMessagesUntil([&] { return answer.has_value(); }));
  // The wait has shown that the callback ran, so this checks a delivered empty answer and not a
  // missing one.
  EXPECT_THAT(*answer, IsEmpty());
}

TEST_F(BinaryMessengerImplTest, UnansweredSendGetsOneEmptyReplyAtShutdown) {
  // A list and not an optional, so that a second call of the reply would be noticed.
  std::vector<Bytes> answers;
  const Bytes message = ToBytes("?");
  engine_.messenger().Send(
      "test.hold", message.data(), message.size(),
      [&](const uint8_t* bytes, size_t size) { answers.push_back(CopyBytes(bytes, size)); });
  // Nothing may arrive while the engine runs, so the reply checked at the end must come from the
  // shutdown.
  PumpMessagesFor(std::chrono::milliseconds(20));
  EXPECT_THAT(answers, IsEmpty());
  engine_.Shutdown();
  // Pumps again after the shutdown, to catch a late or repeated reply before the count is checked.
  PumpMessagesFor(std::chrono::milliseconds(20));
  EXPECT_THAT(answers, ElementsAre(IsEmpty()));
}

}  // namespace
}  // namespace testing
}  // namespace flutter
