/*
 * Drives the Win32 window functions through one registered class whose procedure logs each
 * message, then compares the log, return values and last-error codes with exact expectations. Per
 * test, the fixture resets the log and the creation answers, registers the class, and at the end
 * destroys surviving windows before unregistering it. The log is static and shared by all windows
 * of the class, so tests clear it just before the step they measure.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <windows.h>

#include <string>
#include <thread>
#include <vector>

namespace {

using ::testing::ElementsAre;

// Records, per window, every message its procedure receives; answers as a test sets.
struct Recorder {
  struct Entry {
    HWND window;
    UINT message;
    WPARAM wparam;
    LPARAM lparam;
  };
  static std::vector<Entry>& entries() {
    static std::vector<Entry> recorded;
    return recorded;
  }
  // Answer to WM_NCCREATE: TRUE lets creation continue, FALSE refuses it. It is static because a
  // window procedure is a plain function with no object to hold state, so SetUp must restore it.
  static LRESULT& nccreate_result() {
    static LRESULT result = TRUE;
    return result;
  }
  // Answer to WM_CREATE: 0 continues, -1 makes creation fail.
  static LRESULT& create_result() {
    static LRESULT result = 0;
    return result;
  }
  static void* last_create_param;

  // Logging comes first, so refused creations are recorded too. The two creation messages get the
  // configured answers; the rest reach DefWindowProcW, on which the WM_CLOSE test depends.
  static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    entries().push_back(Entry{window, message, wparam, lparam});
    if (message == WM_NCCREATE) {
      // The CREATESTRUCTW is valid only while the message is handled, so its parameter is copied
      // out here. The lparam kept in the log must not be dereferenced later.
      last_create_param = reinterpret_cast<CREATESTRUCTW*>(lparam)->lpCreateParams;
      return nccreate_result();
    }
    if (message == WM_CREATE) return create_result();
    return DefWindowProcW(window, message, wparam, lparam);
  }

  static std::vector<UINT> MessagesOf(HWND window) {
    std::vector<UINT> messages;
    for (const Entry& entry : entries()) {
      if (entry.window == window) messages.push_back(entry.message);
    }
    return messages;
  }
};
void* Recorder::last_create_param = nullptr;

class WindowFunctionsTest : public ::testing::Test {
 protected:
  static constexpr const wchar_t* kClass = L"Win32TestWindow";

  void SetUp() override {
    Recorder::entries().clear();
    Recorder::nccreate_result() = TRUE;
    Recorder::create_result() = 0;
    WNDCLASSW window_class{};
    window_class.style = CS_HREDRAW | CS_VREDRAW;
    window_class.lpfnWndProc = &Recorder::Proc;
    window_class.lpszClassName = kClass;
    ASSERT_NE(RegisterClassW(&window_class), 0);
  }

  void TearDown() override {
    // Windows must go before the class, which cannot be unregistered while any exist. Destroying a
    // parent also destroys its children, hence the IsWindow check for each handle.
    for (HWND window : created_) {
      if (IsWindow(window)) DestroyWindow(window);
    }
    // Expects the class to be registered at this point, so a test that unregisters it must
    // register it again.
    EXPECT_TRUE(UnregisterClassW(kClass, nullptr));
  }

  HWND Create(DWORD style, int x, int y, int width, int height, HWND parent = nullptr,
              void* param = nullptr) {
    HWND window = CreateWindowExW(0, kClass, L"Title", style, x, y, width, height, parent, nullptr,
                                  nullptr, param);
    if (window != nullptr) created_.push_back(window);
    return window;
  }

  std::vector<HWND> created_;
};

TEST_F(WindowFunctionsTest, CreationAndDestructionSendTheirMessagesInWindowsOrder) {
  int param = 0;
  HWND parent = Create(WS_OVERLAPPEDWINDOW, 10, 20, 300, 200, nullptr, &param);
  ASSERT_NE(parent, nullptr);
  EXPECT_EQ(Recorder::last_create_param, &param);
  HWND child = Create(WS_CHILD | WS_VISIBLE, 5, 5, 50, 40, parent);
  ASSERT_NE(child, nullptr);
  EXPECT_EQ(GetParent(child), parent);
  // The match is exact: one extra message fails it. WM_SHOWWINDOW comes from WS_VISIBLE.
  EXPECT_THAT(Recorder::MessagesOf(child), ElementsAre(WM_NCCREATE, WM_CREATE, WM_SHOWWINDOW));

  Recorder::entries().clear();
  EXPECT_TRUE(DestroyWindow(parent));
  std::vector<std::pair<HWND, UINT>> order;
  for (const auto& entry : Recorder::entries()) order.emplace_back(entry.window, entry.message);
  // WM_DESTROY runs from parent to child, WM_NCDESTROY from child to parent, so the parent
  // outlives its children.
  EXPECT_THAT(
      order,
      ElementsAre(std::make_pair(parent, WM_DESTROY), std::make_pair(child, WM_DESTROY),
                  std::make_pair(child, WM_NCDESTROY), std::make_pair(parent, WM_NCDESTROY)));
  EXPECT_FALSE(IsWindow(parent));
  EXPECT_FALSE(IsWindow(child));
  EXPECT_FALSE(DestroyWindow(parent));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
}

TEST_F(WindowFunctionsTest, RefusedCreationLeavesNoWindow) {
  struct Case {
    LRESULT nccreate;
    LRESULT create;
    std::vector<UINT> messages;
  };
  // Refusing at WM_NCCREATE skips both WM_CREATE and WM_DESTROY; refusing at WM_CREATE brings the
  // full pair of destruction messages.
  const Case cases[] = {
      {FALSE, 0, {WM_NCCREATE, WM_NCDESTROY}},
      {TRUE, -1, {WM_NCCREATE, WM_CREATE, WM_DESTROY, WM_NCDESTROY}},
  };
  for (const Case& c : cases) {
    Recorder::entries().clear();
    Recorder::nccreate_result() = c.nccreate;
    Recorder::create_result() = c.create;
    EXPECT_EQ(Create(WS_OVERLAPPEDWINDOW, 0, 0, 10, 10), nullptr);
    // A refused creation returns no handle to filter by, so the whole log is compared.
    std::vector<UINT> messages;
    for (const auto& entry : Recorder::entries()) messages.push_back(entry.message);
    EXPECT_EQ(messages, c.messages);
  }
  // The class has no windows left, so it can go (TearDown registers nothing new).
  EXPECT_TRUE(UnregisterClassW(kClass, nullptr));
  WNDCLASSW again{};
  again.lpfnWndProc = &Recorder::Proc;
  again.lpszClassName = kClass;
  EXPECT_NE(RegisterClassW(&again), 0);
}

TEST_F(WindowFunctionsTest, ClassesAndCreationRejectBadRequests) {
  WNDCLASSW duplicate{};
  duplicate.lpfnWndProc = &Recorder::Proc;
  duplicate.lpszClassName = L"WIN32TESTWINDOW";  // Names compare without case.
  EXPECT_EQ(RegisterClassW(&duplicate), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CLASS_ALREADY_EXISTS));

  EXPECT_EQ(
      CreateWindowExW(0, L"NoSuchClass", L"", 0, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr),
      nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CANNOT_FIND_WND_CLASS));
  EXPECT_EQ(Create(WS_CHILD, 0, 0, 1, 1), nullptr);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_TLW_WITH_WSCHILD));

  // A live window blocks unregistration; TearDown destroys it later.
  ASSERT_NE(Create(0, 0, 0, 1, 1), nullptr);
  EXPECT_FALSE(UnregisterClassW(kClass, nullptr));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CLASS_HAS_WINDOWS));
  EXPECT_FALSE(UnregisterClassW(L"NoSuchClass", nullptr));
}

TEST_F(WindowFunctionsTest, WindowKeepsUserDataStylesAndProcedure) {
  HWND window = Create(WS_OVERLAPPEDWINDOW, 0, 0, 10, 10);
  EXPECT_EQ(GetWindowLongPtrW(window, GWLP_USERDATA), 0);
  // Each call returns the value it replaces: first 0, then 1234.
  EXPECT_EQ(SetWindowLongPtrW(window, GWLP_USERDATA, 1234), 0);
  EXPECT_EQ(SetWindowLongPtrW(window, GWLP_USERDATA, 5678), 1234);
  EXPECT_EQ(GetWindowLongPtrW(window, GWLP_USERDATA), 5678);
  EXPECT_EQ(GetWindowLongPtrW(window, GWL_STYLE), static_cast<LONG_PTR>(WS_OVERLAPPEDWINDOW));
  EXPECT_EQ(GetWindowLongPtrW(window, GWLP_WNDPROC), reinterpret_cast<LONG_PTR>(&Recorder::Proc));
  EXPECT_EQ(GetWindowThreadProcessId(window, nullptr), GetCurrentThreadId());
}

TEST_F(WindowFunctionsTest, GeometryIsKeptAndSizeChangesAreAnnounced) {
  HWND parent = Create(WS_OVERLAPPEDWINDOW, 100, 50, 400, 300);
  HWND child = Create(WS_CHILD, 10, 20, 30, 40, parent);
  RECT rect;
  // Screen coordinates add the parent's origin: left 100 + 10 = 110, top 50 + 20 = 70, right 110 +
  // 30 = 140, bottom 70 + 40 = 110.
  ASSERT_TRUE(GetWindowRect(child, &rect));
  EXPECT_EQ(rect.left, 110);
  EXPECT_EQ(rect.top, 70);
  EXPECT_EQ(rect.right, 140);
  EXPECT_EQ(rect.bottom, 110);

  Recorder::entries().clear();
  ASSERT_TRUE(MoveWindow(child, 0, 0, 400, 300, TRUE));
  ASSERT_TRUE(GetClientRect(child, &rect));
  EXPECT_EQ(rect.right, 400);
  EXPECT_EQ(rect.bottom, 300);
  EXPECT_THAT(Recorder::MessagesOf(child), ElementsAre(WM_MOVE, WM_SIZE));
  // WM_SIZE must be the last entry for any window; it packs width 400 in the low word and height
  // 300 in the high word.
  EXPECT_EQ(Recorder::entries().back().lparam, MAKELPARAM(400, 300));

  Recorder::entries().clear();
  // SWP_NOSIZE ignores the zero sizes, so the width stays 400, right becomes 7 + 400 = 407, and no
  // WM_SIZE follows.
  ASSERT_TRUE(SetWindowPos(parent, nullptr, 7, 8, 0, 0, SWP_NOSIZE | SWP_NOZORDER));
  ASSERT_TRUE(GetWindowRect(parent, &rect));
  EXPECT_EQ(rect.left, 7);
  EXPECT_EQ(rect.right, 407);
  EXPECT_THAT(Recorder::MessagesOf(parent), ElementsAre(WM_MOVE));
}

TEST_F(WindowFunctionsTest, VisibilityFollowsTheWindowAndItsParents) {
  HWND parent = Create(WS_OVERLAPPEDWINDOW, 0, 0, 10, 10);
  HWND child = Create(WS_CHILD | WS_VISIBLE, 0, 0, 5, 5, parent);
  // WS_VISIBLE is not enough while the parent is hidden.
  EXPECT_FALSE(IsWindowVisible(child));
  // ShowWindow returns the earlier visibility, not success: hidden at first, then visible twice.
  EXPECT_FALSE(ShowWindow(parent, SW_SHOWNORMAL));
  EXPECT_TRUE(IsWindowVisible(child));
  EXPECT_TRUE(ShowWindow(parent, SW_SHOWNORMAL));
  EXPECT_TRUE(ShowWindow(parent, SW_HIDE));
  EXPECT_FALSE(IsWindowVisible(parent));
}

TEST_F(WindowFunctionsTest, ParentsAndFocusMoveAsAsked) {
  HWND first = Create(WS_OVERLAPPEDWINDOW, 0, 0, 10, 10);
  HWND second = Create(WS_OVERLAPPEDWINDOW, 0, 0, 10, 10);
  HWND child = Create(WS_CHILD, 0, 0, 5, 5, first);
  EXPECT_EQ(SetParent(child, second), first);
  EXPECT_EQ(GetParent(child), second);
  EXPECT_EQ(SetParent(second, child), nullptr);  // A window cannot go under its descendant.
  EXPECT_EQ(GetParent(second), nullptr);

  // Dropping focus before clearing the log makes the next SetFocus return null and keeps earlier
  // focus messages out.
  SetFocus(nullptr);
  Recorder::entries().clear();
  EXPECT_EQ(SetFocus(first), nullptr);
  EXPECT_EQ(SetFocus(child), first);
  EXPECT_EQ(GetFocus(), child);
  EXPECT_THAT(Recorder::MessagesOf(first), ElementsAre(WM_SETFOCUS, WM_KILLFOCUS));
  // The focused child now belongs to this window, so it is destroyed too and focus is lost.
  DestroyWindow(second);
  EXPECT_EQ(GetFocus(), nullptr);
}

TEST_F(WindowFunctionsTest, CloseDestroysThroughTheDefaultProcedure) {
  HWND window = Create(WS_OVERLAPPEDWINDOW, 0, 0, 10, 10);
  EXPECT_EQ(SendMessageW(window, WM_CLOSE, 0, 0), 0);
  EXPECT_FALSE(IsWindow(window));
}

TEST_F(WindowFunctionsTest, OnlyTheOwningThreadDestroysAWindow) {
  HWND window = Create(WS_OVERLAPPEDWINDOW, 0, 0, 10, 10);
  // Starts as TRUE so that the later check proves the thread stored a failure.
  BOOL destroyed = TRUE;
  DWORD error = 0;
  std::thread other([&] {
    destroyed = DestroyWindow(window);
    // The last error is kept per thread, so it must be read here rather than after the join.
    error = GetLastError();
  });
  other.join();
  EXPECT_FALSE(destroyed);
  EXPECT_EQ(error, static_cast<DWORD>(ERROR_ACCESS_DENIED));
  EXPECT_TRUE(IsWindow(window));
}

}  // namespace
