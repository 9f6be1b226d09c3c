/*
 * Creates the engine's child window and connects it to its C++ object through the window's user
 * data. WindowProc reads that pointer back to paint the stored frame, and leaves every other
 * message to the system's default handling. Redraw only marks the window, so painting happens
 * later, when the thread's message loop dispatches WM_PAINT.
 */
#include "engine/view.h"

#include "engine/frame_painter.h"

namespace {

constexpr wchar_t kWindowClass[] = L"TavrolinEngineView";

}  // namespace

std::unique_ptr<FlutterDesktopView> FlutterDesktopView::Create(int width, int height) {
  // Registered once per process and kept, like the task runner's class.
  static const bool registered = [] {
    WNDCLASSW window_class{};
    // Resized (as when the DPI changes), the whole view is painted again, not only what is new.
    window_class.style = CS_HREDRAW | CS_VREDRAW;
    window_class.lpfnWndProc = &FlutterDesktopView::WindowProc;
    window_class.hInstance = GetModuleHandleW(nullptr);
    window_class.lpszClassName = kWindowClass;
    return RegisterClassW(&window_class) != 0;
  }();
  // The result is kept in a static, so a failed registration makes later calls fail too.
  if (!registered) return nullptr;
  HWND window = CreateWindowExW(0, kWindowClass, L"", WS_CHILD | WS_VISIBLE, 0, 0, width, height,
                                HWND_MESSAGE, nullptr, GetModuleHandleW(nullptr), nullptr);
  if (window == nullptr) return nullptr;
  std::unique_ptr<FlutterDesktopView> view(new FlutterDesktopView(window));
  // Messages sent during CreateWindowExW arrive before this and find a null view, which WindowProc
  // allows for.
  SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(view.get()));
  return view;
}

FlutterDesktopView::~FlutterDesktopView() {
  if (!IsWindow(window_)) return;
  // Cleared first, because DestroyWindow sends messages to WindowProc while the view is being
  // destroyed.
  SetWindowLongPtrW(window_, GWLP_USERDATA, 0);
  DestroyWindow(window_);
}

LRESULT CALLBACK FlutterDesktopView::WindowProc(HWND window, UINT message, WPARAM wparam,
                                                LPARAM lparam) {
  const auto* view =
      reinterpret_cast<const FlutterDesktopView*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (message == WM_PAINT && view != nullptr) {
    view->platform_thread_.Check();
    engine::PaintFrame(window, view->frame_);
    return 0;
  }
  return DefWindowProcW(window, message, wparam, lparam);
}

void FlutterDesktopView::Redraw() {
  platform_thread_.Check();
  InvalidateRect(window_, nullptr, FALSE);
}

void FlutterDesktopView::GetSize(size_t* width, size_t* height) const {
  platform_thread_.Check();
  // Stays all zeros if GetClientRect fails, which gives a size of 0 by 0.
  RECT client{};
  GetClientRect(window_, &client);
  *width = static_cast<size_t>(client.right - client.left);
  *height = static_cast<size_t>(client.bottom - client.top);
}

HWND FlutterDesktopView::TopLevelWindow() const {
  platform_thread_.Check();
  HWND top = nullptr;
  // Keeps the last parent found: for a view in a panel in a frame window, top is the panel, then
  // the frame.
  for (HWND parent = GetParent(window_); parent != nullptr; parent = GetParent(parent)) {
    top = parent;
  }
  return top;
}
