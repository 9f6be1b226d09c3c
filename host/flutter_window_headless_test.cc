// Flutter window cases that read what only the headless window system records (Linux only): the
// view's painting (real GDI keeps no record of what was drawn) and which messages reached the
// default window procedure (Windows reports no such thing).
#include <gtest/gtest.h>
#include <windows.h>

#include "engine/testing/running_engine.h"
#include "host/flutter_window.h"
#include "host/testing/flutter_window_fixture.h"
#include "win32/headless_inspection.h"

namespace host_testing {
namespace {

TEST_F(FlutterWindowTest, ShownViewPaintsTheModulesFrame) {
  FlutterWindow window(StayOpenProject());
  ASSERT_TRUE(Create(&window));
  HWND handle = window.GetHandle();
  HWND view = GetFocus();
  ASSERT_NE(view, nullptr);
  ASSERT_TRUE(engine_testing::PumpUntil([handle] { return IsWindowVisible(handle) != FALSE; }));
  ASSERT_TRUE(
      engine_testing::PumpUntil([view] { return win32::PaintedContent(view).paint_count > 0; }));
  const win32::WindowPainting painting = win32::PaintedContent(view);
  EXPECT_EQ(painting.background, RGB(0x20, 0x20, 0x20));
  ASSERT_EQ(painting.texts.size(), 1u);
  EXPECT_EQ(painting.texts[0].text, "host test module");
}

TEST_F(FlutterWindowTest, FontChangeGetsDefaultProcessing) {
  FlutterWindow window(StayOpenProject());
  ASSERT_TRUE(Create(&window));
  SendMessageW(window.GetHandle(), WM_FONTCHANGE, 0, 0);
  EXPECT_EQ(win32::LastDefaultMessage(window.GetHandle()), static_cast<UINT>(WM_FONTCHANGE));
}

}  // namespace
}  // namespace host_testing
