// WM_PAINT, BeginPaint/EndPaint and the GDI subset, read back through the record of what was
// painted (win32/headless_inspection.h).

#include <gtest/gtest.h>
#include <windows.h>

#include <atomic>
#include <string>
#include <thread>

#include "win32/headless_inspection.h"

namespace {

// Counts WM_PAINT per window and leaves it to DefWindowProcW, which validates the window.
struct PaintCounter {
  // Shared by all windows of the class and kept between tests, so SetUp sets it back to 0.
  static int& count() {
    static int painted = 0;
    return painted;
  }
  static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    // Counts dispatched paints; one that is fetched and dropped does not show here.
    if (message == WM_PAINT) ++count();
    return DefWindowProcW(window, message, wparam, lparam);
  }
};

class PaintFunctionsTest : public ::testing::Test {
 protected:
  static constexpr const wchar_t* kClass = L"Win32PaintTestWindow";

  void SetUp() override {
    PaintCounter::count() = 0;
    WNDCLASSW window_class{};
    window_class.lpfnWndProc = &PaintCounter::Proc;
    window_class.lpszClassName = kClass;
    ASSERT_NE(RegisterClassW(&window_class), 0);
  }
  void TearDown() override {
    for (HWND window : windows_) {
      // A test may have destroyed a window itself, and a child goes with its parent. The class is
      // unregistered last, since Windows refuses that while windows of it exist.
      if (IsWindow(window)) DestroyWindow(window);
    }
    EXPECT_TRUE(UnregisterClassW(kClass, nullptr));
  }

  HWND Create(DWORD style, HWND parent, int width = 200, int height = 100) {
    HWND window = CreateWindowExW(0, kClass, L"", style, 0, 0, width, height, parent, nullptr,
                                  nullptr, nullptr);
    windows_.push_back(window);
    return window;
  }

  // The messages waiting for this thread, dispatched in order.
  static std::vector<UINT> DispatchWaiting() {
    std::vector<UINT> messages;
    MSG msg;
    // The limit ends the loop if a paint is never validated and keeps coming back.
    while (messages.size() < 10 && PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      messages.push_back(msg.message);
      DispatchMessageW(&msg);
    }
    return messages;
  }

 private:
  std::vector<HWND> windows_;
};

TEST_F(PaintFunctionsTest, PaintComesAfterPostedMessagesToWindowsThatCanBeSeenUntilValidated) {
  HWND top = Create(WS_OVERLAPPEDWINDOW, nullptr);
  HWND child = Create(WS_CHILD | WS_VISIBLE, top);
  HWND message_only = Create(WS_CHILD | WS_VISIBLE, HWND_MESSAGE);
  EXPECT_TRUE(InvalidateRect(child, nullptr, FALSE));
  EXPECT_TRUE(InvalidateRect(message_only, nullptr, FALSE));
  // Posted after both invalidations, yet expected to be the only message, since neither window can
  // be seen.
  PostMessageW(top, WM_APP, 0, 0);
  // The child's parent is hidden, and a message-only window is never seen.
  EXPECT_EQ(DispatchWaiting(), std::vector<UINT>{WM_APP});

  // Shown, the child gets the paint it has been waiting for; it stays until validated.
  ShowWindow(top, SW_SHOW);
  MSG msg;
  // Fetched but not dispatched on purpose: PM_REMOVE does not validate the window, so the next
  // peek is expected to give the same paint again.
  ASSERT_TRUE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.hwnd, child);
  EXPECT_EQ(msg.message, static_cast<UINT>(WM_PAINT));
  ASSERT_TRUE(PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.message, static_cast<UINT>(WM_PAINT));
  DispatchMessageW(&msg);
  // Two fetches but one dispatch, so the procedure has counted 1.
  EXPECT_EQ(PaintCounter::count(), 1);
  EXPECT_TRUE(DispatchWaiting().empty());
  EXPECT_EQ(win32::PaintedContent(child).paint_count, 1);

  // Cleared so that the code read below can only come from the failing call.
  SetLastError(0);
  EXPECT_FALSE(InvalidateRect(nullptr, nullptr, FALSE));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
}

TEST_F(PaintFunctionsTest, InvalidatingFromAnotherThreadWakesTheWindowsThread) {
  std::atomic<HWND> window{nullptr};
  // A plain variable is enough, because it is read only after the join.
  UINT received = WM_NULL;
  std::thread owner([&] {
    // Created on this thread so that its queue is the one to wake. Create() is not used, as it
    // would change windows_ from a second thread; the window is destroyed here as well.
    HWND created = CreateWindowExW(0, kClass, L"", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 10, 10,
                                   nullptr, nullptr, nullptr, nullptr);
    window.store(created);
    MSG msg;
    GetMessageW(&msg, nullptr, 0, 0);
    received = msg.message;
    DestroyWindow(created);
  });
  while (window.load() == nullptr) std::this_thread::yield();
  EXPECT_TRUE(InvalidateRect(window.load(), nullptr, TRUE));
  owner.join();
  EXPECT_EQ(received, static_cast<UINT>(WM_PAINT));
}

TEST_F(PaintFunctionsTest, GdiRecordsBackgroundAndTextAndRefusesWhatWindowsRefuses) {
  // Later counts are compared with this one, so objects that already exist do not matter.
  const size_t objects_before = win32::GdiObjectCount();
  HWND window = Create(WS_OVERLAPPEDWINDOW | WS_VISIBLE, nullptr, 200, 100);
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(window, &paint);
  ASSERT_NE(dc, nullptr);
  EXPECT_EQ(paint.hdc, dc);
  EXPECT_EQ(paint.rcPaint.right, 200);
  EXPECT_EQ(paint.rcPaint.bottom, 100);

  HBRUSH brush = CreateSolidBrush(RGB(1, 2, 3));
  const RECT part{0, 0, 10, 10};
  // The fill succeeds, but 10 by 10 does not cover the 200 by 100 client area, so it is not
  // recorded as the background.
  EXPECT_EQ(FillRect(dc, &part, brush), 1);
  EXPECT_FALSE(win32::PaintedContent(window).has_background);
  const RECT whole{0, 0, 200, 100};
  EXPECT_EQ(FillRect(dc, &whole, brush), 1);

  // The stock font and black text until the painter chooses.
  EXPECT_TRUE(TextOutW(dc, 1, 2, L"stock", 5));
  // The setters return the previous value, which here reveals the defaults: black text and OPAQUE.
  // The unknown mode 7 is refused with 0.
  EXPECT_EQ(SetTextColor(dc, RGB(9, 8, 7)), RGB(0, 0, 0));
  EXPECT_EQ(SetBkMode(dc, TRANSPARENT), OPAQUE);
  EXPECT_EQ(SetBkMode(dc, 7), 0);
  HFONT font =
      CreateFontW(-30, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                  CLIP_DEFAULT_PRECIS, CLEARTYPE_QUALITY, DEFAULT_PITCH | FF_SWISS, L"Segoe UI");
  // The font that was selected before is kept, as selecting it again is the way to release the new
  // one.
  HGDIOBJ stock_font = SelectObject(dc, font);
  ASSERT_NE(stock_font, nullptr);
  EXPECT_TRUE(TextOutW(dc, 5, 6, L"h\u00e9llo", 3));
  // The brush and the font; neither the stock font nor the open context adds to the count.
  EXPECT_EQ(win32::GdiObjectCount(), objects_before + 2);

  // A selected object cannot be deleted; deselected, it can, once.
  EXPECT_FALSE(DeleteObject(font));
  EXPECT_EQ(SelectObject(dc, stock_font), font);
  EXPECT_TRUE(DeleteObject(font));
  EXPECT_FALSE(DeleteObject(font));
  EXPECT_TRUE(DeleteObject(brush));
  EXPECT_TRUE(EndPaint(window, &paint));
  EXPECT_EQ(win32::GdiObjectCount(), objects_before);
  // The device context is gone with EndPaint.
  EXPECT_FALSE(TextOutW(dc, 0, 0, L"x", 1));

  // Read after EndPaint: the record belongs to the window and outlives the device context.
  const win32::WindowPainting painting = win32::PaintedContent(window);
  EXPECT_EQ(painting.paint_count, 1);
  EXPECT_TRUE(painting.has_background);
  EXPECT_EQ(painting.background, RGB(1, 2, 3));
  ASSERT_EQ(painting.texts.size(), 2u);
  EXPECT_EQ(painting.texts[0].text, "stock");
  EXPECT_EQ(painting.texts[0].height, 16);
  EXPECT_EQ(painting.texts[0].color, RGB(0, 0, 0));
  EXPECT_EQ(painting.texts[1].text, "h\xc3\xa9l");
  EXPECT_EQ(painting.texts[1].x, 5);
  EXPECT_EQ(painting.texts[1].y, 6);
  // The font was made with height -30; the record holds the size without its sign.
  EXPECT_EQ(painting.texts[1].height, 30);
  EXPECT_EQ(painting.texts[1].color, RGB(9, 8, 7));

  // A new fill of the whole window covers what was there.
  dc = BeginPaint(window, &paint);
  brush = CreateSolidBrush(RGB(4, 5, 6));
  FillRect(dc, &whole, brush);
  // Deleted before the paint ends, since the record keeps the colour and does not need the brush.
  DeleteObject(brush);
  EndPaint(window, &paint);
  EXPECT_EQ(win32::PaintedContent(window).background, RGB(4, 5, 6));
  // Both texts from the first paint are gone, while the paint count goes on from 1 to 2.
  EXPECT_TRUE(win32::PaintedContent(window).texts.empty());
  EXPECT_EQ(win32::PaintedContent(window).paint_count, 2);
}

}  // namespace
