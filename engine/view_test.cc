// The engine's view paints the module's frame on WM_PAINT with GDI, read back through the
// headless window system's record of what was painted.

#include <flutter_windows.h>
#include <gtest/gtest.h>
#include <windows.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/testing/running_engine.h"
#include "win32/headless_inspection.h"
#include "win32/headless_settings.h"

namespace {

using engine_testing::EngineOptions;
using engine_testing::PumpUntil;
using engine_testing::RunningEngine;
using engine_testing::WithArguments;

// A visible top-level window holding the engine's view, as the host's window is once shown:
// only a view that can be seen gets WM_PAINT.
class ShownView {
 public:
  explicit ShownView(const RunningEngine& running) {
    static const ATOM registered = [] {
      WNDCLASSW window_class{};
      window_class.lpfnWndProc = &DefWindowProcW;
      window_class.lpszClassName = L"ViewTestTopLevel";
      return RegisterClassW(&window_class);
    }();
    EXPECT_NE(registered, 0);
    top_level_ = CreateWindowExW(0, L"ViewTestTopLevel", L"Top", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                                 0, 0, 1000, 700, nullptr, nullptr, nullptr, nullptr);
    view_ = FlutterDesktopViewGetHWND(FlutterDesktopViewControllerGetView(running.controller()));
    SetParent(view_, top_level_);
  }
  ~ShownView() { DestroyWindow(top_level_); }

  ShownView(const ShownView&) = delete;
  ShownView& operator=(const ShownView&) = delete;

  // Waits until the view has been painted `count` times in all; returns what it shows.
  win32::WindowPainting WaitForPaints(int count) const {
    EXPECT_TRUE(
        PumpUntil([this, count] { return win32::PaintedContent(view_).paint_count >= count; }));
    return win32::PaintedContent(view_);
  }

 private:
  HWND top_level_ = nullptr;
  HWND view_ = nullptr;
};

struct Line {
  int x;
  int y;
  int height;
  COLORREF color;
  std::string text;

  bool operator==(const Line& other) const {
    return x == other.x && y == other.y && height == other.height && color == other.color &&
           text == other.text;
  }
  friend void PrintTo(const Line& line, std::ostream* out) {
    *out << "\"" << line.text << "\" at " << line.x << "," << line.y << " height " << line.height
         << " colour " << std::hex << line.color << std::dec;
  }
};

std::vector<Line> LinesOf(const win32::WindowPainting& painting) {
  std::vector<Line> lines;
  for (const win32::PaintedText& text : painting.texts) {
    lines.push_back(Line{text.x, text.y, text.height, text.color, text.text});
  }
  return lines;
}

constexpr COLORREF kWhite = RGB(0xFF, 0xFF, 0xFF);
constexpr COLORREF kBlack = RGB(0, 0, 0);

TEST(ViewTest, PaintsTheFrameOnPaintWithAFontScaledToTheMonitorsDpi) {
  const struct {
    UINT dpi;
    const char* command;
    COLORREF background;
    std::vector<Line> lines;
  } cases[] = {
      // At 96 DPI: 20-pixel text, a 16-pixel margin, a line every 30 pixels.
      {96,
       "draw 203040 first|h\xc3\xa9llo|",
       RGB(0x20, 0x30, 0x40),
       {{16, 16, 20, kWhite, "first"}, {16, 46, 20, kWhite, "h\xc3\xa9llo"}}},
      // At 144 DPI everything is half as large again; dark text on a light background.
      {144,
       "draw f0e0d0 first|second",
       RGB(0xF0, 0xE0, 0xD0),
       {{24, 24, 30, kBlack, "first"}, {24, 69, 30, kBlack, "second"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.dpi);
    win32::SetMonitorDpi(c.dpi);
    const size_t gdi_objects = win32::GdiObjectCount();
    {
      RunningEngine running(WithArguments({c.command}));
      ShownView shown(running);
      const win32::WindowPainting painting = shown.WaitForPaints(1);
      EXPECT_TRUE(painting.has_background);
      EXPECT_EQ(painting.background, c.background);
      EXPECT_EQ(LinesOf(painting), c.lines);
    }
    // Every brush and font made for painting was deleted again.
    EXPECT_EQ(win32::GdiObjectCount(), gdi_objects);
  }
  win32::SetMonitorDpi(96);
}

TEST(ViewTest, FrameRequestedBeforeAnyIsSubmittedIsEmptyAndWhite) {
  RunningEngine running(WithArguments({"frame"}));
  ShownView shown(running);
  const win32::WindowPainting painting = shown.WaitForPaints(1);
  EXPECT_EQ(painting.background, kWhite);
  EXPECT_TRUE(painting.texts.empty());
}

TEST(ViewTest, KeepsTheLastFrameAndRefusesFramesBeyondTheBounds) {
  RunningEngine running(WithArguments({"draw ffffff kept"}));
  ShownView shown(running);
  shown.WaitForPaints(1);
  for (const char* refused : {"draw-lines 129 1", "draw-lines 1 1025", "draw 1000000 too bright"}) {
    EXPECT_EQ(running.RunCommand(refused), "refused") << refused;
  }
  FlutterDesktopViewControllerForceRedraw(running.controller());
  win32::WindowPainting painting = shown.WaitForPaints(2);
  EXPECT_EQ(painting.background, kWhite);
  EXPECT_EQ(LinesOf(painting), (std::vector<Line>{{16, 16, 20, kBlack, "kept"}}));

  EXPECT_EQ(running.RunCommand("draw-lines 128 1024"), "ok");
  painting = shown.WaitForPaints(3);
  EXPECT_EQ(painting.background, kBlack);
  ASSERT_EQ(painting.texts.size(), 128u);
  EXPECT_EQ(painting.texts.back().text, std::string(1024, 'x'));
  EXPECT_EQ(painting.texts.back().y, 16 + 127 * 30);
}

}  // namespace
