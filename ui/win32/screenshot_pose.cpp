// Puts the running Win32 window into use for a screenshot, from outside, as
// a player would: values typed in, a large flat increase, the longest axe
// name picked and a three-character speed increase typed.
// ui/win32/screenshot.sh --in-use runs it. With --stale a flat increase too
// large for the crossbow leaves results greyed (with --stale-tip the pointer
// then rests on one, so that its tooltip shows); with --stopped-press "data
// get" is pressed (against a stand-in that sends a reply the window cannot read).
// With --compare it does as --in-use, then opens the comparison window and
// selects the katana there.
#include <windows.h>

#include <string>
#include <string_view>
#include <utility>

#include "ui/layout/layout.h"
#include "ui/win32/geometry.h"

namespace {

using namespace tessaloom;

// The control (an edit, a combo box, the button) under the middle of a
// layout row, at the window's DPI.
HWND control_at(HWND window, std::string_view name, int dpi) {
  const RECT r = win32::twips_to_pixels(layout::client_rect(*layout::find_control(name)), dpi);
  POINT middle{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
  ClientToScreen(window, &middle);
  for (HWND child = GetWindow(window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    RECT box;
    GetWindowRect(child, &box);
    if (IsWindowVisible(child) && PtInRect(&box, middle)) return child;
  }
  return nullptr;
}

// A combo box hands the characters on to its edit.
void type(HWND box, std::wstring_view text) {
  SendMessageW(box, EM_SETSEL, 0, -1);
  SendMessageW(box, CB_SETEDITSEL, 0, MAKELPARAM(0, -1));
  for (wchar_t c : text) SendMessageW(box, WM_CHAR, c, 1);
}

void press(HWND control, WPARAM key) {
  SendMessageW(control, WM_KEYDOWN, key, 1);
  SendMessageW(control, WM_KEYUP, key, 0xC0000001);
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  const std::wstring_view pose = argc > 1 ? argv[1] : L"--in-use";
  // Real pixels, as the window lays itself out, not coordinates scaled for a
  // program that knows nothing of DPI.
  SetProcessDPIAware();
  const std::wstring caption(layout::kCaption.begin(), layout::kCaption.end());
  HWND window = nullptr;
  // Found and shown: X may map the window before wine counts it as visible.
  for (int tries = 0; tries < 100 && !(window && IsWindowVisible(window)); ++tries, Sleep(100)) {
    window = FindWindowW(nullptr, caption.c_str());
  }
  if (!window || !IsWindowVisible(window)) return 1;
  // The DPI the window laid itself out at, from the client area it made.
  RECT client;
  GetClientRect(window, &client);
  const int dpi = MulDiv(client.right, 1440, layout::kClientWidth);
  if (pose == L"--stale" || pose == L"--stale-tip") {
    type(control_at(window, "txt_myDMGup", dpi), L"1e4");
    HWND bows = control_at(window, "cmb_myWepon8", dpi);
    for (int i = 0; i < 3; ++i) press(bows, VK_DOWN);  // "crossbow"
    if (pose == L"--stale") return 0;
    // The pointer rests on the greyed high end of the damage, until its tip shows.
    const RECT r =
        win32::twips_to_pixels(layout::client_rect(*layout::find_control("lbl_myWepMaxDMG2")), dpi);
    POINT middle{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    ClientToScreen(window, &middle);
    for (int step = 0; step < 3; ++step, Sleep(300)) SetCursorPos(middle.x + step, middle.y);
    return 0;
  }
  if (pose == L"--stopped-press") {
    // Posted: the press and its note run in the window's own time.
    PostMessageW(control_at(window, "Command1", dpi), BM_CLICK, 0, 0);
    return 0;
  }
  const std::pair<const char*, const wchar_t*> typed[] = {{"txt_myStr", L"120"},
                                                          {"txt_myTAC", L"100"},
                                                          {"txt_myANA", L"100"},
                                                          {"txt_myLBJ", L"100"},
                                                          {"txt_myDMGup", L"999"}};
  for (const auto& [name, text] : typed) type(control_at(window, name, dpi), text);
  // The longest axe name, "large battle axe", the sixth entry.
  HWND axes = control_at(window, "cmb_myWepon3", dpi);
  for (int i = 0; i < 6; ++i) press(axes, VK_DOWN);
  // A speed increase typed, shown whole; it counts once the focus leaves the box.
  type(control_at(window, "Combo1", dpi), L"-97");
  if (pose != L"--compare") return 0;
  // F2 through the window's own message loop, where its keys are taken.
  PostMessageW(control_at(window, "txt_myStr", dpi), WM_KEYDOWN, VK_F2, 1);
  HWND compare = nullptr;
  for (int tries = 0; tries < 100 && !compare; ++tries, Sleep(100)) {
    compare = FindWindowW(nullptr, L"Compare weapons - Tessaloom");
  }
  if (!compare) return 1;
  HWND list = FindWindowExW(compare, nullptr, L"SysListView32", nullptr);
  SetForegroundWindow(compare);
  for (int i = 0; i < 6; ++i) PostMessageW(list, WM_KEYDOWN, VK_DOWN, 1);  // row 5, the katana
  return 0;
}
