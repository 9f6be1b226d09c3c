// Window classes and windows: creation, destruction, geometry, parents, visibility, focus.

#include <unistd.h>
#include <windows.h>

#include <utility>

#include "win32/headless_backend.h"
#include "win32/headless_inspection.h"
#include "win32/window_procedure.h"

using win32::HeadlessBackend;
using win32::Window;

namespace win32 {

// Sends a message straight to the window's current procedure. The state is a copy, so the
// procedure may change or destroy the window during the call. A window that is gone or has no
// procedure answers 0.
LRESULT CallWindowProcedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  Window state;
  if (!HeadlessBackend::Instance().GetWindow(window, &state) || state.proc == nullptr) return 0;
  return state.proc(window, message, wparam, lparam);
}

UINT LastDefaultMessage(HWND window) {
  Window state;
  return HeadlessBackend::Instance().GetWindow(window, &state) ? state.last_default_message
                                                               : WM_NULL;
}

}  // namespace win32

namespace {

// For functions that must report a bad handle through the last error. IsWindow and IsWindowVisible
// ask the backend directly, because false is an ordinary answer there.
bool GetLiveWindow(HWND handle, Window* window) {
  if (HeadlessBackend::Instance().GetWindow(handle, window)) return true;
  SetLastError(ERROR_INVALID_WINDOW_HANDLE);
  return false;
}

// Destroys `handle` and its descendants: WM_DESTROY parent first, WM_NCDESTROY children first.
void DestroyTree(HWND handle) {
  HeadlessBackend& backend = HeadlessBackend::Instance();
  bool already_destroying = false;
  backend.UpdateWindow(handle, [&already_destroying](Window& window) {
    // Marks the window and reads the old mark in one step. A procedure that calls DestroyWindow
    // again while handling WM_DESTROY then returns at once instead of recursing without end.
    already_destroying = std::exchange(window.destroying, true);
    window.style &= ~WS_VISIBLE;
  });
  if (already_destroying) return;
  win32::CallWindowProcedure(handle, WM_DESTROY, 0, 0);
  // The children are asked for after WM_DESTROY, so windows that the parent's handler added or
  // destroyed are taken into account.
  for (HWND child : backend.ChildrenOf(handle)) DestroyTree(child);
  win32::CallWindowProcedure(handle, WM_NCDESTROY, 0, 0);
  // Removed last, so that the handle and its user data still work while WM_NCDESTROY is handled.
  backend.RemoveWindow(handle);
}

// Sets or clears WS_VISIBLE; tells the window when that changes. Returns the previous state.
bool SetVisible(HWND handle, bool visible) {
  bool was_visible = false;
  HeadlessBackend::Instance().UpdateWindow(handle, [&](Window& window) {
    was_visible = (window.style & WS_VISIBLE) != 0;
    if (visible) {
      window.style |= WS_VISIBLE;
    } else {
      window.style &= ~WS_VISIBLE;
    }
  });
  // Sent after the update, so a handler that asks sees the new state. Showing a window that is
  // already shown sends nothing.
  if (was_visible != visible) win32::CallWindowProcedure(handle, WM_SHOWWINDOW, visible, 0);
  return was_visible;
}

}  // namespace

extern "C" {

ATOM WINAPI RegisterClassW(const WNDCLASSW* lpWndClass) {
  if (lpWndClass == nullptr) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  // Widens the structure and leaves the checks to RegisterClassExW, which needs `cbSize` to match.
  // The small icon, which WNDCLASSW lacks, stays null.
  WNDCLASSEXW extended{};
  extended.cbSize = sizeof(extended);
  extended.style = lpWndClass->style;
  extended.lpfnWndProc = lpWndClass->lpfnWndProc;
  extended.cbClsExtra = lpWndClass->cbClsExtra;
  extended.cbWndExtra = lpWndClass->cbWndExtra;
  extended.hInstance = lpWndClass->hInstance;
  extended.hIcon = lpWndClass->hIcon;
  extended.hCursor = lpWndClass->hCursor;
  extended.hbrBackground = lpWndClass->hbrBackground;
  extended.lpszMenuName = lpWndClass->lpszMenuName;
  extended.lpszClassName = lpWndClass->lpszClassName;
  return RegisterClassExW(&extended);
}

ATOM WINAPI RegisterClassExW(const WNDCLASSEXW* lpWndClass) {
  if (lpWndClass == nullptr || lpWndClass->cbSize != sizeof(WNDCLASSEXW) ||
      lpWndClass->lpszClassName == nullptr || lpWndClass->lpszClassName[0] == 0) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  return HeadlessBackend::Instance().AddClass(*lpWndClass);
}

BOOL WINAPI UnregisterClassW(LPCWSTR lpClassName, HINSTANCE /*hInstance*/) {
  return HeadlessBackend::Instance().RemoveClass(lpClassName);
}

BOOL WINAPI GetClassInfoW(HINSTANCE /*hInstance*/, LPCWSTR lpClassName, WNDCLASSW* lpWndClass) {
  win32::WindowClass found;
  if (lpClassName == nullptr || lpWndClass == nullptr ||
      !HeadlessBackend::Instance().FindClass(lpClassName, &found)) {
    SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
    return FALSE;
  }
  *lpWndClass = WNDCLASSW{};
  lpWndClass->style = found.style;
  lpWndClass->lpfnWndProc = found.proc;
  lpWndClass->hInstance = found.instance;
  lpWndClass->hIcon = found.icon;
  lpWndClass->hCursor = found.cursor;
  lpWndClass->hbrBackground = found.background;
  // The name stays the caller's, as on Windows.
  lpWndClass->lpszClassName = lpClassName;
  return TRUE;
}

HWND WINAPI CreateWindowExW(DWORD dwExStyle, LPCWSTR lpClassName, LPCWSTR lpWindowName,
                            DWORD dwStyle, int X, int Y, int nWidth, int nHeight, HWND hWndParent,
                            HMENU hMenu, HINSTANCE hInstance, LPVOID lpParam) {
  HeadlessBackend& backend = HeadlessBackend::Instance();
  win32::WindowClass window_class;
  if (lpClassName == nullptr || !backend.FindClass(lpClassName, &window_class)) {
    SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
    return nullptr;
  }
  Window window;
  // HWND_MESSAGE is a marker and no real window, so it is kept as a flag with a null parent. Code
  // that walks up the parents then never meets it.
  window.message_only = hWndParent == HWND_MESSAGE;
  window.parent = window.message_only ? nullptr : hWndParent;
  Window parent_state;
  if (window.parent != nullptr && !GetLiveWindow(window.parent, &parent_state)) return nullptr;
  // A child needs a parent, and HWND_MESSAGE counts as one here.
  if ((dwStyle & WS_CHILD) != 0 && window.parent == nullptr && !window.message_only) {
    SetLastError(ERROR_TLW_WITH_WSCHILD);
    return nullptr;
  }
  // The default in X covers Y too, and the default in nWidth covers nHeight, so the caller's
  // second number is dropped. There is no desktop to choose a place or size, hence 0.
  if (X == CW_USEDEFAULT) X = Y = 0;
  if (nWidth == CW_USEDEFAULT) nWidth = nHeight = 0;
  window.class_atom = window_class.atom;
  window.proc = window_class.proc;
  // Visibility is held back until creation has succeeded. SetVisible at the end then finds a
  // change and sends WM_SHOWWINDOW, which it would not do if the bit were set here.
  window.style = dwStyle & ~WS_VISIBLE;
  window.ex_style = dwExStyle;
  window.title = lpWindowName != nullptr ? lpWindowName : L"";
  window.rect = RECT{X, Y, X + nWidth, Y + nHeight};
  window.menu = hMenu;
  window.instance = hInstance;
  window.thread_id = backend.CurrentThreadId();
  // The window must be in the backend before the first message, because CallWindowProcedure looks
  // it up by handle.
  HWND handle = backend.AddWindow(std::move(window));

  // The order is the structure's own: height before width and y before x. It lives on this stack
  // frame, so a window procedure may use the pointer only during the two creation messages.
  CREATESTRUCTW create{lpParam,
                       hInstance,
                       hMenu,
                       hWndParent,
                       nHeight,
                       nWidth,
                       Y,
                       X,
                       static_cast<LONG>(dwStyle),
                       lpWindowName,
                       lpClassName,
                       dwExStyle};
  LPARAM create_param = reinterpret_cast<LPARAM>(&create);
  // An answer of 0 refuses the window. WM_CREATE was not sent, so WM_DESTROY is left out and only
  // WM_NCDESTROY follows.
  if (!win32::CallWindowProcedure(handle, WM_NCCREATE, 0, create_param)) {
    win32::CallWindowProcedure(handle, WM_NCDESTROY, 0, 0);
    backend.RemoveWindow(handle);
    return nullptr;
  }
  // Only -1 refuses here; 0 lets creation continue. The handler may have made children by now, so
  // the whole tree is destroyed.
  if (win32::CallWindowProcedure(handle, WM_CREATE, 0, create_param) == -1) {
    DestroyTree(handle);
    return nullptr;
  }
  if ((dwStyle & WS_VISIBLE) != 0) SetVisible(handle, true);
  return handle;
}

BOOL WINAPI DestroyWindow(HWND hWnd) {
  Window window;
  if (!GetLiveWindow(hWnd, &window)) return FALSE;
  // Only the thread that created a window may destroy it.
  if (window.thread_id != GetCurrentThreadId()) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
  }
  DestroyTree(hWnd);
  return TRUE;
}

BOOL WINAPI IsWindow(HWND hWnd) {
  Window window;
  return HeadlessBackend::Instance().GetWindow(hWnd, &window);
}

BOOL WINAPI IsWindowVisible(HWND hWnd) {
  Window window;
  // A window counts as visible only if it and all its ancestors have WS_VISIBLE. Each step reads
  // the parent from the state just fetched; a null handle skips the loop and gives FALSE.
  for (HWND handle = hWnd; handle != nullptr; handle = window.parent) {
    if (!HeadlessBackend::Instance().GetWindow(handle, &window)) return FALSE;
    if ((window.style & WS_VISIBLE) == 0) return FALSE;
  }
  return hWnd != nullptr;
}

BOOL WINAPI ShowWindow(HWND hWnd, int nCmdShow) {
  Window window;
  if (!GetLiveWindow(hWnd, &window)) return FALSE;
  // Every command except SW_HIDE just shows the window. The result is whether it was visible
  // before, so FALSE does not by itself mean failure.
  return SetVisible(hWnd, nCmdShow != SW_HIDE);
}

HWND WINAPI GetParent(HWND hWnd) {
  Window window;
  return GetLiveWindow(hWnd, &window) ? window.parent : nullptr;
}

HWND WINAPI SetParent(HWND hWndChild, HWND hWndNewParent) {
  Window child;
  Window parent;
  if (!GetLiveWindow(hWndChild, &child)) return nullptr;
  const bool message_only = hWndNewParent == HWND_MESSAGE;
  if (message_only) hWndNewParent = nullptr;
  if (hWndNewParent != nullptr && !GetLiveWindow(hWndNewParent, &parent)) return nullptr;
  // Walks up from the new parent to refuse a cycle. If A is B's parent, SetParent(A, B) goes from
  // B to A, meets the child itself and fails. A cycle would keep the parent walks in
  // IsWindowVisible and GetWindowRect from ending.
  for (HWND ancestor = hWndNewParent; ancestor != nullptr; ancestor = parent.parent) {
    if (ancestor == hWndChild || !HeadlessBackend::Instance().GetWindow(ancestor, &parent)) {
      SetLastError(ERROR_INVALID_PARAMETER);
      return nullptr;
    }
  }
  HWND previous = nullptr;
  HeadlessBackend::Instance().UpdateWindow(hWndChild, [&](Window& window) {
    previous = std::exchange(window.parent, hWndNewParent);
    window.message_only = message_only;
  });
  // Null is also the answer for a window that had no parent.
  return previous;
}

HWND WINAPI SetFocus(HWND hWnd) {
  Window window;
  if (hWnd != nullptr && !GetLiveWindow(hWnd, &window)) return nullptr;
  // The focus moves before any message is sent, so a handler that calls GetFocus sees the new
  // window. The old window is told first, and each message names the other window. Focusing the
  // same window again sends nothing.
  HWND previous = HeadlessBackend::Instance().ExchangeFocus(hWnd);
  if (previous == hWnd) return previous;
  if (previous != nullptr) {
    win32::CallWindowProcedure(previous, WM_KILLFOCUS, reinterpret_cast<WPARAM>(hWnd), 0);
  }
  if (hWnd != nullptr) {
    win32::CallWindowProcedure(hWnd, WM_SETFOCUS, reinterpret_cast<WPARAM>(previous), 0);
  }
  return previous;
}

HWND WINAPI GetFocus(void) { return HeadlessBackend::Instance().focus(); }

// Windows have no borders or title bar here, so the client area is as large as the window, with
// its corner at 0, 0.
BOOL WINAPI GetClientRect(HWND hWnd, LPRECT lpRect) {
  Window window;
  if (lpRect == nullptr || !GetLiveWindow(hWnd, &window)) return FALSE;
  *lpRect = RECT{0, 0, window.rect.right - window.rect.left, window.rect.bottom - window.rect.top};
  return TRUE;
}

BOOL WINAPI GetWindowRect(HWND hWnd, LPRECT lpRect) {
  Window window;
  if (lpRect == nullptr || !GetLiveWindow(hWnd, &window)) return FALSE;
  *lpRect = window.rect;
  Window ancestor;
  // A stored rectangle is relative to the parent, so each ancestor's corner is added. A child at
  // 5, 5 in a top-level window at 100, 50 comes out at 105, 55.
  for (HWND handle = window.parent;
       handle != nullptr && HeadlessBackend::Instance().GetWindow(handle, &ancestor);
       handle = ancestor.parent) {
    lpRect->left += ancestor.rect.left;
    lpRect->right += ancestor.rect.left;
    lpRect->top += ancestor.rect.top;
    lpRect->bottom += ancestor.rect.top;
  }
  return TRUE;
}

BOOL WINAPI MoveWindow(HWND hWnd, int X, int Y, int nWidth, int nHeight, BOOL /*bRepaint*/) {
  return SetWindowPos(hWnd, nullptr, X, Y, nWidth, nHeight, SWP_NOZORDER | SWP_NOACTIVATE);
}

BOOL WINAPI SetWindowPos(HWND hWnd, HWND /*hWndInsertAfter*/, int X, int Y, int cx, int cy,
                         UINT uFlags) {
  Window window;
  if (!GetLiveWindow(hWnd, &window)) return FALSE;
  // `window` keeps the old rectangle for the comparisons below, while this copy takes the changes.
  RECT rect = window.rect;
  if ((uFlags & SWP_NOMOVE) == 0)
    rect = RECT{X, Y, X + rect.right - rect.left, Y + rect.bottom - rect.top};
  // Comes after the move because right and bottom are measured from the new corner. Moving to 10,
  // 20 with size 300 by 200 gives 10, 20, 310, 220.
  if ((uFlags & SWP_NOSIZE) == 0) {
    rect.right = rect.left + cx;
    rect.bottom = rect.top + cy;
  }
  // Stored before WM_MOVE and WM_SIZE go out, so a handler that asks for the rectangle gets the
  // new one. Each message is sent only if its part changed.
  HeadlessBackend::Instance().UpdateWindow(hWnd, [&rect](Window& state) { state.rect = rect; });
  const int width = rect.right - rect.left;
  const int height = rect.bottom - rect.top;
  if (rect.left != window.rect.left || rect.top != window.rect.top) {
    win32::CallWindowProcedure(hWnd, WM_MOVE, 0, MAKELPARAM(rect.left, rect.top));
  }
  if (width != window.rect.right - window.rect.left ||
      height != window.rect.bottom - window.rect.top) {
    win32::CallWindowProcedure(hWnd, WM_SIZE, SIZE_RESTORED, MAKELPARAM(width, height));
  }
  // Comes after the size messages, so a window is laid out before it is told that it is shown.
  // With both flags set it ends up hidden.
  if ((uFlags & SWP_SHOWWINDOW) != 0) SetVisible(hWnd, true);
  if ((uFlags & SWP_HIDEWINDOW) != 0) SetVisible(hWnd, false);
  return TRUE;
}

LONG_PTR WINAPI GetWindowLongPtrW(HWND hWnd, int nIndex) {
  Window window;
  // Zero is also a possible stored value, so the result alone does not show a failure.
  if (!GetLiveWindow(hWnd, &window)) return 0;
  switch (nIndex) {
    case GWLP_USERDATA:
      return window.user_data;
    case GWLP_WNDPROC:
      return reinterpret_cast<LONG_PTR>(window.proc);
    case GWL_STYLE:
      return static_cast<LONG_PTR>(window.style);
    case GWL_EXSTYLE:
      return static_cast<LONG_PTR>(window.ex_style);
    default:
      SetLastError(ERROR_INVALID_INDEX);
      return 0;
  }
}

LONG_PTR WINAPI SetWindowLongPtrW(HWND hWnd, int nIndex, LONG_PTR dwNewLong) {
  LONG_PTR previous = 0;
  bool known_index = true;
  const bool live = HeadlessBackend::Instance().UpdateWindow(hWnd, [&](Window& window) {
    switch (nIndex) {
      case GWLP_USERDATA:
        previous = std::exchange(window.user_data, dwNewLong);
        break;
      case GWLP_WNDPROC:
        // Returns the procedure that was replaced, which a caller that subclasses the window needs
        // for passing messages on. Messages sent from now on reach the new one.
        previous = reinterpret_cast<LONG_PTR>(
            std::exchange(window.proc, reinterpret_cast<WNDPROC>(dwNewLong)));
        break;
      case GWL_STYLE:
        // Only stores the bits: changing WS_VISIBLE this way sends no WM_SHOWWINDOW, unlike
        // ShowWindow.
        previous = std::exchange(window.style, static_cast<DWORD>(dwNewLong));
        break;
      case GWL_EXSTYLE:
        previous = std::exchange(window.ex_style, static_cast<DWORD>(dwNewLong));
        break;
      default:
        known_index = false;
    }
  });
  if (!live) SetLastError(ERROR_INVALID_WINDOW_HANDLE);
  if (!known_index) SetLastError(ERROR_INVALID_INDEX);
  return previous;
}

DWORD WINAPI GetWindowThreadProcessId(HWND hWnd, DWORD* lpdwProcessId) {
  Window window;
  if (!GetLiveWindow(hWnd, &window)) return 0;
  // All windows belong to this process, so its own id is the answer.
  if (lpdwProcessId != nullptr) *lpdwProcessId = static_cast<DWORD>(getpid());
  return window.thread_id;
}

LRESULT WINAPI DefWindowProcW(HWND hWnd, UINT Msg, WPARAM /*wParam*/, LPARAM /*lParam*/) {
  // Recorded before the message is handled, because WM_CLOSE destroys the window and leaves
  // nothing to record on.
  HeadlessBackend::Instance().UpdateWindow(
      hWnd, [Msg](Window& window) { window.last_default_message = Msg; });
  switch (Msg) {
    case WM_NCCREATE:
      // Creation goes on only with a nonzero answer, so a procedure that forwards WM_NCCREATE here
      // gets its window.
      return TRUE;
    case WM_CLOSE:
      DestroyWindow(hWnd);
      return 0;
    default:
      return 0;
  }
}

}  // extern "C"
