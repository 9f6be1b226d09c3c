/*
 * Runs the message functions on real threads and the module functions on real shared libraries.
 * Each test gets a new window owned by the test's thread, whose procedure records what it receives
 * and on which thread, and answers with twice the wparam. Messages from other threads reach that
 * procedure only while the test's thread is inside a message call, so tests pump with PumpOne or
 * loop on PeekMessageW. The queue belongs to the thread and outlives a single test, so each test's
 * end empties it.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <windows.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace {

using ::testing::ElementsAre;

constexpr UINT kTestMessage = WM_APP + 1;

// A window class whose procedure records test messages with the thread that ran it.
class MessageFunctionsTest : public ::testing::Test {
 protected:
  struct Received {
    UINT message;
    WPARAM wparam;
    DWORD thread;
  };

  // Static because Proc is a plain callback without access to the fixture. There is no lock: a
  // test reads the list on the thread that fills it, or after joining that thread.
  static std::vector<Received>& received() {
    static std::vector<Received> messages;
    return messages;
  }

  static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    // Messages that come with creating and destroying a window are numbered below WM_APP, so the
    // list holds only what a test sent or posted.
    if (message >= WM_APP) {
      received().push_back(Received{message, wparam, GetCurrentThreadId()});
      return static_cast<LRESULT>(wparam) * 2;
    }
    return DefWindowProcW(window, message, wparam, lparam);
  }

  void SetUp() override {
    received().clear();
    WNDCLASSW window_class{};
    window_class.lpfnWndProc = &Proc;
    window_class.lpszClassName = L"Win32MessageTest";
    ASSERT_NE(RegisterClassW(&window_class), 0);
    window_ = CreateWindowExW(0, L"Win32MessageTest", L"", 0, 0, 0, 1, 1, HWND_MESSAGE, nullptr,
                              nullptr, nullptr);
    ASSERT_NE(window_, nullptr);
  }

  void TearDown() override {
    // The window goes first, since a class cannot be unregistered while a window of it exists.
    DestroyWindow(window_);
    MSG msg;
    // A message or quit request left here would show up in the next test on this thread.
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    }
    EXPECT_TRUE(UnregisterClassW(L"Win32MessageTest", nullptr));
  }

  // Gets and dispatches one message; returns GetMessageW's result.
  BOOL PumpOne() {
    MSG msg;
    const BOOL result = GetMessageW(&msg, nullptr, 0, 0);
    // Leaves out both 0, for WM_QUIT, and -1, for an error.
    if (result > 0) {
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
    last_ = msg;
    return result;
  }

  HWND window_ = nullptr;
  MSG last_{};
};

TEST_F(MessageFunctionsTest, PostedMessagesArriveInOrderAndQuitComesLast) {
  // The quit request is made first on purpose: it must still arrive after both posts, which the
  // third PumpOne shows by returning 0.
  PostQuitMessage(3);
  ASSERT_TRUE(PostMessageW(window_, kTestMessage, 1, 0));
  ASSERT_TRUE(PostMessageW(window_, kTestMessage, 2, 0));
  EXPECT_GT(PumpOne(), 0);
  EXPECT_GT(PumpOne(), 0);
  EXPECT_EQ(PumpOne(), 0);
  EXPECT_EQ(last_.message, static_cast<UINT>(WM_QUIT));
  EXPECT_EQ(last_.wParam, 3u);
  ASSERT_EQ(received().size(), 2u);
  EXPECT_EQ(received()[0].wparam, 1u);
  EXPECT_EQ(received()[1].wparam, 2u);
}

TEST_F(MessageFunctionsTest, PostFromAnotherThreadWakesAWaitingLoop) {
  std::thread poster([this] {
    // Gives the test's thread time to fall asleep in GetMessageW. If the post came first, the test
    // would pass without showing the wake-up.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    PostMessageW(window_, kTestMessage, 7, 0);
  });
  EXPECT_GT(PumpOne(), 0);
  poster.join();
  ASSERT_EQ(received().size(), 1u);
  EXPECT_EQ(received()[0].thread, GetCurrentThreadId());
}

TEST_F(MessageFunctionsTest, ThreadMessagesGoToTheThreadQueue) {
  // Read here because inside the lambda the call would give the poster's id.
  const DWORD self = GetCurrentThreadId();
  std::thread poster([self] { PostThreadMessageW(self, kTestMessage, 9, 0); });
  poster.join();
  // The message is taken but reaches no procedure, as it has no window; last_ is where it can be
  // seen.
  EXPECT_GT(PumpOne(), 0);
  EXPECT_EQ(last_.hwnd, nullptr);
  EXPECT_EQ(last_.wParam, 9u);
  EXPECT_FALSE(PostThreadMessageW(0xFFFFFFF0u, kTestMessage, 0, 0));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_THREAD_ID));
}

TEST_F(MessageFunctionsTest, PeekHonoursFiltersAndRemoval) {
  MSG msg;
  EXPECT_FALSE(PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE));
  PostMessageW(window_, kTestMessage, 1, 0);
  PostMessageW(nullptr, kTestMessage + 1, 2, 0);
  EXPECT_TRUE(PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE));
  EXPECT_EQ(msg.wParam, 1u);
  // The filter -1 takes thread messages only, so it skips the older window message and finds the
  // second post.
  EXPECT_TRUE(PeekMessageW(&msg, reinterpret_cast<HWND>(-1), 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.wParam, 2u);
  // The one message left has the number kTestMessage, just below this range.
  EXPECT_FALSE(PeekMessageW(&msg, nullptr, kTestMessage + 1, kTestMessage + 5, PM_REMOVE));
  EXPECT_TRUE(PeekMessageW(&msg, window_, kTestMessage, kTestMessage, PM_REMOVE));
  EXPECT_EQ(msg.wParam, 1u);
  EXPECT_FALSE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
}

TEST_F(MessageFunctionsTest, SendRunsTheProcedureOnTheOwningThread) {
  // On the owning thread the procedure is called directly, so 4 gives 8 with no message loop.
  EXPECT_EQ(SendMessageW(window_, kTestMessage, 4, 0), 8);
  std::atomic<LRESULT> result(0);
  // The sender blocks until this thread peeks. The count reaches 2 inside that peek, which also
  // delivers the answer before it returns, so the join can finish; 5 gives 10.
  std::thread sender([this, &result] { result = SendMessageW(window_, kTestMessage, 5, 0); });
  while (received().size() < 2) PeekMessageW(&last_, nullptr, 0, 0, PM_REMOVE);
  sender.join();
  EXPECT_EQ(result.load(), 10);
  EXPECT_EQ(received()[1].thread, GetCurrentThreadId());
}

// The window procedure of kBounceMessage sends kTestMessage to the window in wparam.
constexpr UINT kBounceMessage = WM_APP + 2;

LRESULT CALLBACK BounceProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == kBounceMessage) {
    // Proc answers 21 with 42, and adding 1 makes 43, a result that needs both procedures to have
    // run.
    return SendMessageW(reinterpret_cast<HWND>(wparam), WM_APP + 1, 21, 0) + 1;
  }
  return DefWindowProcW(window, message, wparam, lparam);
}

TEST_F(MessageFunctionsTest, AWaitingSenderRunsWhatIsSentToIt) {
  WNDCLASSW bounce_class{};
  bounce_class.lpfnWndProc = &BounceProc;
  bounce_class.lpszClassName = L"Win32BounceTest";
  ASSERT_NE(RegisterClassW(&bounce_class), 0);
  HWND bounce = CreateWindowExW(0, L"Win32BounceTest", L"", 0, 0, 0, 1, 1, HWND_MESSAGE, nullptr,
                                nullptr, nullptr);
  // The other thread sends to this thread's window, whose procedure sends back to a window of
  // the other thread while it waits.
  std::atomic<LRESULT> result(0);
  std::thread other([bounce, &result] {
    // Created inside the lambda so that the other thread owns it.
    HWND target = CreateWindowExW(0, L"Win32MessageTest", L"", 0, 0, 0, 1, 1, HWND_MESSAGE, nullptr,
                                  nullptr, nullptr);
    // This thread has no message loop: the message to target runs inside this very call, while it
    // waits for the bounce window's answer.
    result = SendMessageW(bounce, kBounceMessage, reinterpret_cast<WPARAM>(target), 0);
    DestroyWindow(target);
  });
  while (result.load() == 0) PeekMessageW(&last_, nullptr, 0, 0, PM_REMOVE);
  other.join();
  EXPECT_EQ(result.load(), 43);
  ASSERT_EQ(received().size(), 1u);
  EXPECT_NE(received()[0].thread, GetCurrentThreadId());
  DestroyWindow(bounce);
  EXPECT_TRUE(UnregisterClassW(L"Win32BounceTest", nullptr));
}

TEST_F(MessageFunctionsTest, WindowsEndWithTheirThread) {
  // The handle outlives the thread, but the window does not.
  HWND orphan = nullptr;
  std::thread owner([&orphan] {
    orphan = CreateWindowExW(0, L"Win32MessageTest", L"", 0, 0, 0, 1, 1, HWND_MESSAGE, nullptr,
                             nullptr, nullptr);
  });
  owner.join();
  ASSERT_NE(orphan, nullptr);
  EXPECT_FALSE(IsWindow(orphan));
  EXPECT_FALSE(PostMessageW(orphan, kTestMessage, 0, 0));
  // If Proc had run, the answer would be 2.
  EXPECT_EQ(SendMessageW(orphan, kTestMessage, 1, 0), 0);
}

TEST_F(MessageFunctionsTest, ModulesLoadWithEitherSeparator) {
  EXPECT_EQ(LoadLibraryA("no-such-library.so"), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND));
  wchar_t path[MAX_PATH];
  std::wstring folder(path, GetModuleFileNameW(nullptr, path, MAX_PATH));
  // Keeps the last slash, so that a file name can be appended directly.
  folder.resize(folder.find_last_of(L'/') + 1);
  for (wchar_t& c : folder) {
    if (c == L'/') c = L'\\';
  }
  HMODULE module = LoadLibraryW((folder + L"libtavrolin_win32.so").c_str());
  ASSERT_NE(module, nullptr);
  // The same address as the linked function shows that the load found the library already in the
  // process, not a second copy.
  EXPECT_EQ(reinterpret_cast<void*>(GetProcAddress(module, "PostMessageW")),
            reinterpret_cast<void*>(&PostMessageW));
  EXPECT_EQ(GetProcAddress(module, "NoSuchFunction"), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PROC_NOT_FOUND));
  EXPECT_TRUE(FreeLibrary(module));
  EXPECT_NE(GetModuleHandleW(nullptr), nullptr);
}

// Programs name libraries as on Windows; the build's library of that name ends in ".so" here.
TEST_F(MessageFunctionsTest, WindowsLibraryNamesFindTheLinuxLibrary) {
  // Succeeds only if the library is already loaded, since this call loads nothing. It takes no
  // lasting reference, so just the LoadLibraryA below is paired with FreeLibrary.
  const HMODULE loaded = GetModuleHandleW(L"libtavrolin_win32.so");
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(GetModuleHandleW(L"libtavrolin_win32.dll"), loaded);
  EXPECT_EQ(GetModuleHandleW(L"libtavrolin_win32.DLL"), loaded);
  EXPECT_EQ(GetModuleHandleW(L"no-such-library.dll"), nullptr);
  HMODULE module = LoadLibraryA("libtavrolin_win32.dll");
  EXPECT_EQ(module, loaded);
  EXPECT_TRUE(FreeLibrary(module));
}

TEST_F(MessageFunctionsTest, PinnedModuleStaysLoadedAfterFreeLibrary) {
  // This library must not be loaded by anything else, or the first half could not see it go away.
  const std::wstring path = WIN32_TEST_MODULE_PATH;
  HMODULE module = LoadLibraryW(path.c_str());
  ASSERT_NE(module, nullptr);
  EXPECT_EQ(GetModuleHandleW(path.c_str()), module);
  EXPECT_TRUE(FreeLibrary(module));
  EXPECT_EQ(GetModuleHandleW(path.c_str()), nullptr) << "unloaded without a pin";

  module = LoadLibraryW(path.c_str());
  ASSERT_NE(module, nullptr);
  HMODULE pinned = nullptr;
  // Besides pinning, this call takes a reference of its own, hence the two FreeLibrary calls that
  // follow. The module is still found after both.
  ASSERT_TRUE(GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_PIN, path.c_str(), &pinned));
  EXPECT_EQ(pinned, module);
  EXPECT_TRUE(FreeLibrary(pinned));
  EXPECT_TRUE(FreeLibrary(module));
  EXPECT_EQ(GetModuleHandleW(path.c_str()), module);

  // Starts out non-null to show that a failed lookup clears it.
  HMODULE none = module;
  EXPECT_FALSE(GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_PIN, L"not-loaded.so", &none));
  EXPECT_EQ(none, nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MOD_NOT_FOUND));
  // A flag other than the pin is refused before the name is looked at; a null name alone would
  // have succeeded.
  EXPECT_FALSE(GetModuleHandleExW(0x4, nullptr, &none));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
}

}  // namespace
