// The comparison's tooltips as the pointer brings them: the list and its
// header hand their mouse messages to the tip window themselves, so resting
// on a cell or a header item must show that one's tip.
// clang-format off
#include <windows.h>  // before every other Windows header
#include <commctrl.h>
// clang-format on

#include <string>

#include "tests/win32/window_fixture.h"
#include "ui/session/session.h"
#include "ui/win32/text.h"

namespace tessaloom::win32::testing {
namespace {

using session::CompareColumn;

class CompareTips : public WindowTest {
 protected:
  const CompareWindow& open_comparison() {
    for (std::size_t i = 0; i < session::kMenu.size(); ++i) {
      if (session::kMenu[i].command != session::Command::kCompare) continue;
      PostMessageW(window->hwnd(), WM_COMMAND, MAKEWPARAM(MainWindow::kMenuCommandBase + i, 0), 0);
    }
    pump(window.get());
    return *window->comparison_window();
  }

  // The pointer brought to a point of part's client area, as the mouse
  // moves it; then the text of the tip that shows, or "" if none shows.
  std::wstring rest_on(const CompareWindow& compare, HWND part, POINT at) {
    POINT screen = at;
    ClientToScreen(part, &screen);
    SetCursorPos(screen.x, screen.y);
    SendMessageW(part, WM_MOUSEMOVE, 0, MAKELPARAM(at.x, at.y));
    HWND tips = compare.tooltip_window();
    // The tip waits its initial delay before it shows. A tip of the part
    // rested on before may still be up until the move reaches the tip
    // window, so only a tip of this part counts.
    const auto showing_part = [&] {
      if (!IsWindowVisible(tips)) return false;
      TTTOOLINFOW current{};
      current.cbSize = sizeof current;
      return SendMessageW(tips, TTM_GETCURRENTTOOLW, 0, reinterpret_cast<LPARAM>(&current)) != 0 &&
             current.uId == reinterpret_cast<UINT_PTR>(part);
    };
    for (int waited = 0; waited < 3000 && !showing_part(); waited += 20) {
      pump(window.get());
      Sleep(20);
    }
    if (!showing_part()) return L"";
    wchar_t text[2048] = {};
    TTTOOLINFOW tool{};
    tool.cbSize = sizeof tool;
    tool.hwnd = compare.hwnd();
    tool.uId = reinterpret_cast<UINT_PTR>(part);
    tool.lpszText = text;
    SendMessageW(tips, TTM_GETTEXTW, std::size(text), reinterpret_cast<LPARAM>(&tool));
    return text;
  }
};

POINT middle(const RECT& r) {
  return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

TEST_F(CompareTips, ACellAndThenAHeaderItemShowTheirOwnTipsUnderThePointer) {
  const CompareWindow& compare = open_comparison();
  HWND list = compare.list();
  // A swing time: its tip holds every breakpoint of the row.
  const int column = static_cast<int>(CompareColumn::kSwingTime);
  RECT cell{};
  cell.top = column;
  cell.left = LVIR_LABEL;
  ASSERT_TRUE(SendMessageW(list, LVM_GETSUBITEMRECT, 2, reinterpret_cast<LPARAM>(&cell)));
  const std::wstring cell_tip = compare.cell_tooltip(2, column);
  ASSERT_FALSE(cell_tip.empty());
  EXPECT_EQ(rest_on(compare, list, middle(cell)), cell_tip);

  HWND header = reinterpret_cast<HWND>(SendMessageW(list, LVM_GETHEADER, 0, 0));
  const int other = static_cast<int>(CompareColumn::kReq);
  RECT item{};
  SendMessageW(header, HDM_GETITEMRECT, static_cast<WPARAM>(other),
               reinterpret_cast<LPARAM>(&item));
  EXPECT_EQ(
      rest_on(compare, header, middle(item)),
      widen(session::both(session::kCompareColumns[static_cast<std::size_t>(other)].tooltip)));
}

}  // namespace
}  // namespace tessaloom::win32::testing
