// Channel traffic between the native side and the application module, through the real engine
// and the test module (engine/testing/test_app_module.cc).

#include <flutter_windows.h>
#include <flutter_windows_extensions.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "engine/testing/running_engine.h"

namespace {

using engine_testing::ChannelRecorder;
using engine_testing::PumpUntil;
using engine_testing::Respond;
using engine_testing::RunningEngine;
using engine_testing::WithArguments;
using ::testing::HasSubstr;

// Replies to sends of the native side.
struct ReplyLog {
  std::vector<std::string> replies;
  bool all_on_platform_thread = true;
  // Taken where the log is made, so a log has to be created on the platform thread for the
  // comparison to mean anything.
  DWORD platform_thread = GetCurrentThreadId();

  static void OnReply(const uint8_t* data, size_t size, void* user_data) {
    auto* log = static_cast<ReplyLog*>(user_data);
    // An empty answer is logged as an empty string, so the number of entries tells it from no
    // answer at all.
    log->replies.emplace_back(reinterpret_cast<const char*>(data), size);
    log->all_on_platform_thread &= GetCurrentThreadId() == log->platform_thread;
  }
};

// The text is needed only during the call, but `log` must live until the reply has come, which may
// be as late as the engine's shut-down.
bool SendWithReply(FlutterDesktopMessengerRef messenger, const char* channel,
                   const std::string& text, ReplyLog* log) {
  return FlutterDesktopMessengerSendWithReply(messenger, channel,
                                              reinterpret_cast<const uint8_t*>(text.data()),
                                              text.size(), &ReplyLog::OnReply, log);
}

// A round trip through the module: everything queued before it has been handled after it.
void RoundTrip(FlutterDesktopMessengerRef messenger) {
  ReplyLog log;
  ASSERT_TRUE(SendWithReply(messenger, "test/echo", "sync", &log));
  // A failed ASSERT leaves only this helper: the test that called it is marked failed but carries
  // on.
  ASSERT_TRUE(PumpUntil([&log] { return !log.replies.empty(); }));
}

TEST(MessengerTest, ModuleMessagesReachThePlatformThreadInOrderAndRepliesGoBack) {
  RunningEngine running(WithArguments({"send test/platform first", "send test/platform second"}));
  ASSERT_NE(running.controller(), nullptr);
  ChannelRecorder platform(running.messenger(), "test/platform");
  ChannelRecorder replies(running.messenger(), "test/reply");

  ASSERT_TRUE(platform.WaitForMessages(2));
  EXPECT_EQ(platform.messages()[0].bytes, "first");
  EXPECT_EQ(platform.messages()[1].bytes, "second");
  EXPECT_TRUE(platform.messages()[0].on_platform_thread);
  EXPECT_TRUE(platform.messages()[1].on_platform_thread);

  // Answered in reverse: each answer finds its message by the handle, so the module gets them in
  // the order they were given, not the order of its sends.
  Respond(running.messenger(), platform.messages()[1].response_handle, "answer 2");
  Respond(running.messenger(), platform.messages()[0].response_handle, "answer 1");
  ASSERT_TRUE(replies.WaitForMessages(2));
  EXPECT_EQ(replies.messages()[0].bytes, "answer 2");
  EXPECT_EQ(replies.messages()[1].bytes, "answer 1");
}

TEST(MessengerTest, ModuleMessageWithoutPlatformHandlerGetsEmptyReply) {
  RunningEngine running(WithArguments({"send test/unhandled payload"}));
  ChannelRecorder removed(running.messenger(), "test/unhandled");
  // Making the recorder set a callback and this call takes it away again, so the recorder must
  // stay empty and the router answers in its place with no bytes.
  FlutterDesktopMessengerSetCallback(running.messenger(), "test/unhandled", nullptr, nullptr);
  ChannelRecorder replies(running.messenger(), "test/reply");

  ASSERT_TRUE(replies.WaitForMessages(1));
  EXPECT_EQ(replies.messages()[0].bytes, "");
  EXPECT_TRUE(removed.messages().empty());
}

TEST(MessengerTest, ASecondResponseThroughTheSameHandleIsIgnored) {
  RunningEngine running(WithArguments({"send test/platform once"}));
  ChannelRecorder platform(running.messenger(), "test/platform");
  ChannelRecorder replies(running.messenger(), "test/reply");
  ASSERT_TRUE(platform.WaitForMessages(1));

  Respond(running.messenger(), platform.messages()[0].response_handle, "first");
  Respond(running.messenger(), platform.messages()[0].response_handle, "second");
  ASSERT_TRUE(replies.WaitForMessages(1));
  // Gives a wrongly accepted second answer time to show: it would have been queued for the module
  // ahead of this round trip, so its report would be recorded by now.
  RoundTrip(running.messenger());

  ASSERT_EQ(replies.messages().size(), 1u);
  EXPECT_EQ(replies.messages()[0].bytes, "first");
}

// Buffers handed over with FlutterDesktopMessengerSendResponseTakingBuffer: each is a heap text,
// freed and counted by its release.
struct HandedOver {
  // Atomic because the release runs on whichever thread lets go of the buffer last, the module's
  // after a delivered answer and the caller's when nothing takes it.
  static std::atomic<int> releases;

  static void Release(void* buffer) {
    // Freed before it is counted, so once a test sees the new count the buffer is already gone.
    delete static_cast<std::string*>(buffer);
    ++releases;
  }
  static void Send(FlutterDesktopMessengerRef messenger,
                   const FlutterDesktopMessageResponseHandle* handle, const std::string& text) {
    // Owned by the call from here on: Release is the only place that deletes it, whatever becomes
    // of the answer.
    auto* buffer = new std::string(text);
    FlutterDesktopMessengerSendResponseTakingBuffer(
        messenger, handle, reinterpret_cast<const uint8_t*>(buffer->data()), buffer->size(),
        &Release, buffer);
  }
};
std::atomic<int> HandedOver::releases{0};

// An answer handed over reaches the module as given; its buffer is released exactly once: after
// the module's reply, or before the call returns when nothing takes it (an empty answer, no
// handle, an engine that is gone). Without a release function the answer is copied.
TEST(MessengerTest, AnAnswerHandedOverReachesTheModuleAndIsReleasedOnce) {
  RunningEngine running(WithArguments({"send test/platform first", "send test/platform second",
                                       "send test/platform third", "send test/platform fourth"}));
  ChannelRecorder platform(running.messenger(), "test/platform");
  ChannelRecorder replies(running.messenger(), "test/reply");
  ASSERT_TRUE(platform.WaitForMessages(4));
  // The counter is static and would carry over from an earlier run of this test in the same
  // process.
  HandedOver::releases = 0;

  HandedOver::Send(running.messenger(), platform.messages()[0].response_handle, "handed over");
  // The release follows the module's reply callback on another thread, so it has to be waited for;
  // the counts further down are checked straight after the call because those buffers are released
  // before it returns.
  ASSERT_TRUE(PumpUntil([] { return HandedOver::releases == 1; }));
  HandedOver::Send(running.messenger(), platform.messages()[1].response_handle, "");
  EXPECT_EQ(HandedOver::releases, 2);
  HandedOver::Send(running.messenger(), nullptr, "no handle");
  EXPECT_EQ(HandedOver::releases, 3);
  const std::string copied = "copied";
  FlutterDesktopMessengerSendResponseTakingBuffer(
      running.messenger(), platform.messages()[2].response_handle,
      reinterpret_cast<const uint8_t*>(copied.data()), copied.size(), nullptr, nullptr);
  ASSERT_TRUE(replies.WaitForMessages(3));
  EXPECT_EQ(replies.messages()[0].bytes, "handed over");
  EXPECT_EQ(replies.messages()[1].bytes, "");
  EXPECT_EQ(replies.messages()[2].bytes, "copied");

  // This extra reference keeps the messenger object alive once Destroy has given up the engine's
  // own.
  FlutterDesktopMessengerRef messenger = FlutterDesktopMessengerAddRef(running.messenger());
  running.Destroy();
  HandedOver::Send(messenger, platform.messages()[3].response_handle, "engine gone");
  EXPECT_EQ(HandedOver::releases, 4);
  FlutterDesktopMessengerRelease(messenger);
}

// A platform callback that lets the engine free each message early. The first message is kept
// unanswered, so that its handle stays unique; the later ones first try to release with that
// handle (and with none), which must leave their own bytes readable, then release their own.
struct EarlyReleaser {
  const FlutterDesktopMessageResponseHandle* first = nullptr;
  std::vector<std::string> read;

  static void OnMessage(FlutterDesktopMessengerRef messenger, const FlutterDesktopMessage* message,
                        void* user_data) {
    auto* self = static_cast<EarlyReleaser*>(user_data);
    // In the first callback `first` is still none, so this and the next call both pass no handle;
    // from the second message on it names a message whose callback has returned.
    FlutterDesktopMessengerReleaseMessage(messenger, self->first);
    FlutterDesktopMessengerReleaseMessage(messenger, nullptr);
    // Read after the foreign releases, to show that they left the bytes alone, and before the
    // message's own release, after which message->message must not be used.
    self->read.emplace_back(reinterpret_cast<const char*>(message->message), message->message_size);
    FlutterDesktopMessengerReleaseMessage(messenger, message->response_handle);
    FlutterDesktopMessengerReleaseMessage(messenger, message->response_handle);
    if (self->first == nullptr) {
      self->first = message->response_handle;
      return;
    }
    Respond(messenger, message->response_handle, "released " + self->read.back());
  }
};

// Only the running callback's own handle frees its message, and only once; the message is
// answered as usual afterwards, and a release once the callback has returned does nothing.
TEST(MessengerTest, OnlyTheRunningCallbacksHandleReleasesItsMessageEarly) {
  RunningEngine running(
      WithArguments({"send test/early first", "send test/early second", "send test/early third"}));
  EarlyReleaser releaser;
  FlutterDesktopMessengerSetCallback(running.messenger(), "test/early", &EarlyReleaser::OnMessage,
                                     &releaser);
  ChannelRecorder replies(running.messenger(), "test/reply");
  // Two, not three: the first message is still held unanswered.
  ASSERT_TRUE(replies.WaitForMessages(2));
  FlutterDesktopMessengerReleaseMessage(running.messenger(), releaser.first);
  Respond(running.messenger(), releaser.first, "kept");
  ASSERT_TRUE(replies.WaitForMessages(3));

  EXPECT_EQ(releaser.read, (std::vector<std::string>{"first", "second", "third"}));
  EXPECT_EQ(replies.messages()[0].bytes, "released second");
  EXPECT_EQ(replies.messages()[1].bytes, "released third");
  EXPECT_EQ(replies.messages()[2].bytes, "kept");
}

TEST(MessengerTest, PlatformMessagesReachModuleHandlersAndRepliesComeBackOnPlatformThread) {
  struct Case {
    const char* channel;
    std::string message;
    std::string expected_reply;
  };
  // The length is given for the binary text because its leading zero would otherwise end it at
  // once, making it equal to the empty case. The last row has no handler in the module, so its
  // reply is empty although the message is not.
  const Case cases[] = {
      {"test/echo", "abc", "abc"},
      {"test/echo", "", ""},
      {"test/echo", std::string("\0\x01\xff", 3), std::string("\0\x01\xff", 3)},
      {"test/no-module-handler", "abc", ""},
  };
  RunningEngine running;
  for (const Case& c : cases) {
    // The parentheses make the inner sum a std::string; without them two plain char pointers would
    // be added, which does not compile.
    SCOPED_TRACE(c.channel + (" " + c.message));
    ReplyLog log;
    ASSERT_TRUE(SendWithReply(running.messenger(), c.channel, c.message, &log));
    ASSERT_TRUE(PumpUntil([&log] { return !log.replies.empty(); }));
    EXPECT_EQ(log.replies, std::vector<std::string>{c.expected_reply});
    EXPECT_TRUE(log.all_on_platform_thread);
  }
}

TEST(MessengerTest, ModuleCommandsArriveThroughPlainSends) {
  RunningEngine running;
  ChannelRecorder platform(running.messenger(), "test/platform");
  const std::string command = "send test/platform from-command";
  // No reply is asked for, so the message the command makes the module send is the only sign that
  // it arrived.
  ASSERT_TRUE(FlutterDesktopMessengerSend(running.messenger(), "test/command",
                                          reinterpret_cast<const uint8_t*>(command.data()),
                                          command.size()));
  ASSERT_TRUE(platform.WaitForMessages(1));
  EXPECT_EQ(platform.messages()[0].bytes, "from-command");
}

TEST(MessengerTest, ShutDownAnswersEveryUnansweredMessageOnceWithNoBytes) {
  // The module's side is checked through what it prints: once the UI side is shut down its sends
  // are refused, so it cannot report over a channel.
  testing::internal::CaptureStdout();
  // Outside the block because its reply comes only while the engine is destroyed.
  ReplyLog held;
  {
    RunningEngine running(WithArguments({"send test/platform never answered"}));
    ChannelRecorder platform(running.messenger(), "test/platform");
    ASSERT_TRUE(platform.WaitForMessages(1));
    ASSERT_TRUE(SendWithReply(running.messenger(), "test/hold", "kept", &held));
    // Once this has returned the module has handled the held message too, so an empty log means it
    // did not answer rather than had not got to it.
    RoundTrip(running.messenger());
    EXPECT_TRUE(held.replies.empty());
    running.Destroy();
  }
  const std::string output = testing::internal::GetCapturedStdout();
  EXPECT_EQ(held.replies, std::vector<std::string>{""});
  EXPECT_TRUE(held.all_on_platform_thread);
  // The line break straight after the colon and space shows that the reply had no bytes.
  EXPECT_THAT(output, HasSubstr("reply on test/platform: \n"));
  EXPECT_THAT(output, HasSubstr("event: shutdown\n"));
}

TEST(MessengerTest, CountedMessengerOutlivesTheEngineAndRefusesEverything) {
  RunningEngine running(WithArguments({"send test/platform late"}));
  ChannelRecorder platform(running.messenger(), "test/platform");
  ASSERT_TRUE(platform.WaitForMessages(1));
  FlutterDesktopMessengerRef messenger = FlutterDesktopMessengerAddRef(running.messenger());
  EXPECT_TRUE(FlutterDesktopMessengerIsAvailable(messenger));
  running.Destroy();

  // The lock is granted even without an engine, so a caller has to ask IsAvailable while holding
  // it.
  EXPECT_EQ(FlutterDesktopMessengerLock(messenger), messenger);
  EXPECT_FALSE(FlutterDesktopMessengerIsAvailable(messenger));
  // The link to the router has a mutex of its own, so the call does not block on the lock held
  // here.
  Respond(messenger, platform.messages()[0].response_handle, "too late");
  FlutterDesktopMessengerUnlock(messenger);
  ReplyLog log;
  EXPECT_FALSE(SendWithReply(messenger, "test/echo", "x", &log));
  EXPECT_FALSE(FlutterDesktopMessengerSend(messenger, "test/echo", nullptr, 0));
  FlutterDesktopMessengerSetCallback(messenger, "test/platform", nullptr, nullptr);
  // Lets a reply posted by mistake run before the log is checked.
  engine_testing::PumpPending();
  EXPECT_TRUE(log.replies.empty());
  FlutterDesktopMessengerRelease(messenger);
  EXPECT_EQ(FlutterDesktopMessengerLock(nullptr), nullptr);
}

// The host may shut the engine down from inside a channel callback (closing its window there).
TEST(MessengerTest, EngineShutDownFromInsideAChannelCallbackIsSafe) {
  struct Closer {
    RunningEngine* running;
    int calls = 0;
    static void OnMessage(FlutterDesktopMessengerRef, const FlutterDesktopMessage*,
                          void* user_data) {
      auto* closer = static_cast<Closer*>(user_data);
      ++closer->calls;
      // The router is destroyed in here, while its delivery of this message is still on the stack.
      closer->running->Destroy();
    }
  };
  RunningEngine running(WithArguments({"send test/close a", "send test/close b"}));
  Closer closer{&running};
  FlutterDesktopMessengerSetCallback(running.messenger(), "test/close", &Closer::OnMessage,
                                     &closer);
  EXPECT_TRUE(PumpUntil([&running] { return running.controller() == nullptr; }));
  engine_testing::PumpPending();
  // Message b was queued or on its way when a closed the engine, and must be dropped rather than
  // delivered.
  EXPECT_EQ(closer.calls, 1);
}

// The module answers a native message right after sending on a channel whose callback shuts the
// engine down. The answer usually reaches the platform thread in the same batch of tasks as that
// callback, behind it (hence several rounds), and must still reach the native side.
TEST(MessengerTest, AnswerQueuedBehindAShutDownCallbackStillArrives) {
  constexpr int kRounds = 8;
  for (int round = 0; round < kRounds; ++round) {
    RunningEngine running;
    FlutterDesktopMessengerSetCallback(
        running.messenger(), "test/close",
        [](FlutterDesktopMessengerRef, const FlutterDesktopMessage*, void* user_data) {
          static_cast<RunningEngine*>(user_data)->Destroy();
        },
        &running);
    ReplyLog log;
    ASSERT_TRUE(SendWithReply(running.messenger(), "test/command", "send test/close now", &log));
    ASSERT_TRUE(PumpUntil([&running] { return running.controller() == nullptr; }));
    // Shut-down answers leftover sends with no bytes, so ok here proves that the module's own
    // answer arrived, and that it did so once.
    ASSERT_EQ(log.replies, std::vector<std::string>{"ok"}) << "round " << round;
  }
}

// A reply sent from another thread, as the engine shuts down, is either delivered or dropped,
// never both and never unsafely.
TEST(MessengerTest, ReplyFromAnotherThreadRacingShutDownIsDeliveredOrDropped) {
  constexpr int kRounds = 8;
  testing::internal::CaptureStdout();
  for (int round = 0; round < kRounds; ++round) {
    RunningEngine running(WithArguments({"send test/platform race"}));
    ChannelRecorder platform(running.messenger(), "test/platform");
    ASSERT_TRUE(platform.WaitForMessages(1));
    // One reference for the replier thread, which releases it itself.
    FlutterDesktopMessengerRef messenger = FlutterDesktopMessengerAddRef(running.messenger());
    const FlutterDesktopMessageResponseHandle* handle = platform.messages()[0].response_handle;
    std::atomic<bool> go(false);
    std::thread replier([messenger, handle, &go] {
      while (!go.load()) std::this_thread::yield();
      if (FlutterDesktopMessengerLock(messenger) != nullptr) {
        // Detach turns the messenger unavailable under this same lock, so the engine cannot go
        // away between the check and the answer.
        if (FlutterDesktopMessengerIsAvailable(messenger)) Respond(messenger, handle, "late");
        FlutterDesktopMessengerUnlock(messenger);
      }
      FlutterDesktopMessengerRelease(messenger);
    });
    go.store(true);
    running.Destroy();
    // The thread uses `go`, a local of this round, so it must end before the round does.
    replier.join();
  }
  const std::string output = testing::internal::GetCapturedStdout();
  size_t replies = 0;
  for (size_t at = output.find("reply on test/platform: "); at != std::string::npos;
       at = output.find("reply on test/platform: ", at + 1)) {
    ++replies;
  }
  // Each round prints one reply, with the text late if the thread won or empty if shut-down did.
  // Eight rounds make 8: 7 would mean a lost reply, 9 a doubled one.
  EXPECT_EQ(replies, static_cast<size_t>(kRounds));
}

}  // namespace
