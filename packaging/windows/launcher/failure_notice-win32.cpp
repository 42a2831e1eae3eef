#include "failure_notice.h"

#include <shellapi.h>

#include <cwchar>

#include "start_menu.h"

namespace {

constexpr UINT kIconMessage = WM_APP + 1;
constexpr UINT_PTR kEndTimer = 1;
constexpr wchar_t kWindowClass[] = L"QUORVAL notice";

const wchar_t* report_to_open = nullptr;

LRESULT CALLBACK NoticeWindow(HWND window, UINT message, WPARAM w, LPARAM l) {
  if (message == kIconMessage) {
    const UINT event = LOWORD(l);
    if (event == NIN_BALLOONUSERCLICK || event == WM_LBUTTONUP || event == NIN_SELECT) {
      OpenReport(report_to_open);
      PostQuitMessage(0);
    }
    return 0;
  }
  if (message == WM_TIMER && w == kEndTimer) {
    PostQuitMessage(0);
    return 0;
  }
  return DefWindowProcW(window, message, w, l);
}

void Copy(wchar_t* out, std::size_t room, const wchar_t* text) {
  std::wcsncpy(out, text, room - 1);
  out[room - 1] = L'\0';
}

}  // namespace

bool ShowNotice(const wchar_t* title, const wchar_t* text, const wchar_t* report, DWORD show_ms, bool warning) {
  report_to_open = report;
  const HINSTANCE instance = GetModuleHandleW(nullptr);
  WNDCLASSW window_class{};
  window_class.lpfnWndProc = NoticeWindow;
  window_class.hInstance = instance;
  window_class.lpszClassName = kWindowClass;
  RegisterClassW(&window_class);
  // Never shown: it only takes the icon's messages.
  const HWND window = CreateWindowExW(0, kWindowClass, L"QUORVAL", 0, 0, 0, 0, 0, nullptr, nullptr,
                                      instance, nullptr);
  if (window == nullptr) return false;
  NOTIFYICONDATAW icon{};
  icon.cbSize = sizeof icon;
  icon.hWnd = window;
  icon.uID = 1;
  icon.uFlags = NIF_ICON | NIF_TIP | NIF_MESSAGE | NIF_INFO;
  icon.uCallbackMessage = kIconMessage;
  // IDI_WARNING and IDI_INFORMATION, the system's own.
  icon.hIcon = LoadIconW(nullptr, MAKEINTRESOURCEW(warning ? 32515 : 32516));
  Copy(icon.szTip, sizeof icon.szTip / sizeof icon.szTip[0], title);
  Copy(icon.szInfoTitle, sizeof icon.szInfoTitle / sizeof icon.szInfoTitle[0], title);
  Copy(icon.szInfo, sizeof icon.szInfo / sizeof icon.szInfo[0], text);
  icon.dwInfoFlags = warning ? NIIF_WARNING : NIIF_INFO;
  const bool shown = Shell_NotifyIconW(NIM_ADD, &icon) != 0;
  if (shown) {
    SetTimer(window, kEndTimer, show_ms, nullptr);
    MSG message{};
    while (GetMessageW(&message, nullptr, 0, 0) > 0) DispatchMessageW(&message);
    Shell_NotifyIconW(NIM_DELETE, &icon);
  }
  DestroyWindow(window);
  return shown;
}
