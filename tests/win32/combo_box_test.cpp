// The window's own combo box on its own, in a plain parent that records
// every notification: what a player's keys and clicks send, what the
// program's writes do not, and the list it makes when it first opens.
#include "ui/win32/combo_box.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ui/win32/text.h"
#include "ui/win32/window_class.h"

namespace tessaloom::win32 {
namespace {

// Drives one combo box with messages sent straight to its edit, its list or the box itself, then
// checks its state and the codes its parent received. The fixture builds a parent and a box with
// three entries, gives the box the focus and empties g_sent; parent_proc then appends each code
// that reaches it from the box. Tests pump the queue after a step so that posted messages have
// arrived before they look. Many open the list first and clear g_sent again, so that the
// comparison covers the next step alone.
constexpr int kBoxId = 42;
// Global because a window procedure has no fixture to reach; make() empties it, so one test's
// codes do not count in the next.
std::vector<WORD> g_sent;  // the codes the box sent its parent, in order

// As the calculator's window does: the edit's own notifications go back to
// the box, and only what is left counts as sent.
LRESULT CALLBACK parent_proc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  // The forwarding call stands before the id check so that it sees the notification of every
  // WM_COMMAND. The id then keeps out the plain EDIT that some tests add to the parent, which is
  // created with no id.
  if (message == WM_COMMAND &&
      !forward_edit_notification(reinterpret_cast<HWND>(lparam), HIWORD(wparam)) &&
      LOWORD(wparam) == kBoxId) {
    g_sent.push_back(HIWORD(wparam));
  }
  return DefWindowProcW(hwnd, message, wparam, lparam);
}

// Empties the thread's queue and returns without waiting. SendMessageW does not pass through here;
// what it caused to be posted does.
void pump() {
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
}

class ComboBoxTest : public ::testing::Test {
 protected:
  void SetUp() override { make(0); }
  // Destroying the parent destroys its children too, the box and any extra EDIT among them.
  void TearDown() override {
    DestroyWindow(parent_);
    pump();
  }

  // Runs once from SetUp and again in a test that needs another style, so it drops the earlier
  // parent first, and both registrations have to succeed on a repeated call. A failed ASSERT here
  // leaves this function only, not the test that called it.
  void make(DWORD style) {
    if (parent_) DestroyWindow(parent_);
    HINSTANCE instance = GetModuleHandleW(nullptr);
    ASSERT_TRUE(register_combo_box(instance));
    ASSERT_TRUE(
        register_once(window_class(instance, L"ComboBoxTestParent", parent_proc, COLOR_BTNFACE)));
    parent_ = CreateWindowExW(0, L"ComboBoxTestParent", L"combo", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                              50, 50, 300, 300, nullptr, nullptr, instance, nullptr);
    font_ = static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
    ComboBoxCreate create{200};
    // The text "Beta" is given before any entry exists. The list is later expected to open on
    // entry 1, although nothing here chooses it.
    box_ =
        CreateWindowExW(WS_EX_CLIENTEDGE, kComboBoxClass, L"Beta",
                        WS_CHILD | WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL | style, 10, 10, 150,
                        closed_combo_height(font_), parent_,
                        reinterpret_cast<HMENU>(static_cast<INT_PTR>(kBoxId)), instance, &create);
    ASSERT_NE(box_, nullptr);
    SendMessageW(box_, WM_SETFONT, reinterpret_cast<WPARAM>(font_), FALSE);
    for (const wchar_t* entry : {L"Alpha", L"Beta", L"Gamma"}) add(entry);
    pump();
    SetForegroundWindow(parent_);
    SetFocus(box_);
    pump();
    // Whatever creating, filling and focusing the box sent is not part of a test.
    g_sent.clear();
  }

  LRESULT add(const wchar_t* entry) {
    return SendMessageW(box_, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(entry));
  }
  HWND edit() const {
    COMBOBOXINFO info{};
    info.cbSize = sizeof info;
    return GetComboBoxInfo(box_, &info) ? info.hwndItem : nullptr;
  }
  // Null until the list has first opened, so tests ask again after opening rather than keep an
  // early handle.
  HWND list() const {
    COMBOBOXINFO info{};
    info.cbSize = sizeof info;
    return GetComboBoxInfo(box_, &info) ? info.hwndList : nullptr;
  }
  // Sends the key-down alone, to the edit's procedure and past TranslateMessage, so no WM_CHAR
  // follows. For Alt the lparam carries bit 29, the context code, beside a repeat count of 1.
  void key(WPARAM virtual_key, bool alt = false) {
    SendMessageW(edit(), alt ? WM_SYSKEYDOWN : WM_KEYDOWN, virtual_key, alt ? 0x20000001 : 1);
    pump();
  }
  LRESULT selected() const { return SendMessageW(box_, CB_GETCURSEL, 0, 0); }
  bool dropped() const { return SendMessageW(box_, CB_GETDROPPEDSTATE, 0, 0) != 0; }
  std::wstring text() const { return window_text(box_); }
  // The client point of the list's entry.
  LPARAM entry_point(int entry) const {
    RECT item;
    SendMessageW(list(), LB_GETITEMRECT, static_cast<WPARAM>(entry),
                 reinterpret_cast<LPARAM>(&item));
    // The middle of the entry, packed as a mouse message's lparam. The list must have been opened
    // before, or there is no window to ask.
    return MAKELPARAM((item.left + item.right) / 2, (item.top + item.bottom) / 2);
  }

  HWND parent_ = nullptr;
  HWND box_ = nullptr;
  HFONT font_ = nullptr;
};

// One row of the closed-box table: the keys are sent in turn, and sent must match the codes
// exactly, in order and number.
struct KeyCase {
  const char* name;
  int start;                 // the entry chosen before the keys, -1 for none
  std::vector<WPARAM> keys;  // on the closed box
  int chosen;                // the entry chosen after them
  std::vector<WORD> sent;    // what the box sent its parent
};

// Lets a failed case print its name instead of the struct's raw bytes.
void PrintTo(const KeyCase& c, std::ostream* out) {
  *out << c.name;
}

class ClosedBoxKeys : public ComboBoxTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(ClosedBoxKeys, ChooseTheNextEntryAndNotifyAsAStandardBox) {
  // A start of -1 becomes the all-ones WPARAM with which CB_SETCURSEL clears the choice.
  SendMessageW(box_, CB_SETCURSEL, static_cast<WPARAM>(GetParam().start), 0);
  ASSERT_TRUE(g_sent.empty());  // a program's choice sends nothing
  for (WPARAM k : GetParam().keys) key(k);
  EXPECT_EQ(selected(), GetParam().chosen);
  // A chosen of -1 would index before the array.
  if (GetParam().chosen >= 0) {
    const wchar_t* entries[] = {L"Alpha", L"Beta", L"Gamma"};
    EXPECT_EQ(text(), entries[GetParam().chosen]);
  }
  EXPECT_EQ(g_sent, GetParam().sent);
  EXPECT_FALSE(dropped());
}

// With three entries, DownThenUp goes 0, 1, 0 and sends a pair of codes for each move. PageDown
// goes from 0 to 2 in one move, so it sends one pair. A key that cannot move the choice sends
// none.
INSTANTIATE_TEST_SUITE_P(
    Keys, ClosedBoxKeys,
    ::testing::Values(
        KeyCase{
            "DownWithNoEntryChosenTakesTheFirst", -1, {VK_DOWN}, 0, {CBN_SELENDOK, CBN_SELCHANGE}},
        KeyCase{"DownThenUp",
                0,
                {VK_DOWN, VK_UP},
                0,
                {CBN_SELENDOK, CBN_SELCHANGE, CBN_SELENDOK, CBN_SELCHANGE}},
        KeyCase{"UpOnTheFirstEntrySendsNothing", 0, {VK_UP}, 0, {}},
        KeyCase{"DownOnTheLastEntrySendsNothing", 2, {VK_DOWN}, 2, {}},
        KeyCase{"PageDownStopsAtTheLastEntry", 0, {VK_NEXT}, 2, {CBN_SELENDOK, CBN_SELCHANGE}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ComboBoxTest, TheListIsMadeOnlyWhenItFirstOpens) {
  EXPECT_EQ(list(), nullptr);
  key(VK_F4);
  ASSERT_NE(list(), nullptr);
  EXPECT_TRUE(IsWindowVisible(list()));
  // The entries were added before the list window existed, so the box has to hand them over when
  // it makes the list.
  EXPECT_EQ(SendMessageW(list(), LB_GETCOUNT, 0, 0), 3);
  // It opens on the entry the box shows, below the box.
  EXPECT_EQ(SendMessageW(list(), LB_GETCURSEL, 0, 0), 1);
  RECT box;
  RECT dropped_list;
  GetWindowRect(box_, &box);
  GetWindowRect(list(), &dropped_list);
  // Both rectangles are in screen coordinates: the list starts exactly where the box ends, with no
  // gap or overlap.
  EXPECT_EQ(dropped_list.top, box.bottom);
  EXPECT_EQ(dropped_list.left, box.left);
  EXPECT_EQ(g_sent, (std::vector<WORD>{CBN_DROPDOWN}));
}

TEST_F(ComboBoxTest, ArrowsInTheOpenListChangeAndReturnEndsThePick) {
  key(VK_DOWN, true);  // Alt+Down opens
  ASSERT_TRUE(dropped());
  // Drops the CBN_DROPDOWN that opening sent.
  g_sent.clear();
  // From Beta, entry 1, to Gamma, entry 2; the text follows while the list is still open.
  key(VK_DOWN);
  EXPECT_EQ(text(), L"Gamma");
  key(VK_RETURN);
  EXPECT_FALSE(dropped());
  EXPECT_FALSE(IsWindowVisible(list()));
  EXPECT_EQ(selected(), 2);
  // In the open list CBN_SELCHANGE comes before CBN_SELENDOK, the reverse of the closed box,
  // because the pick ends only with Return.
  EXPECT_EQ(g_sent, (std::vector<WORD>{CBN_SELCHANGE, CBN_SELENDOK, CBN_CLOSEUP}));
}

TEST_F(ComboBoxTest, EscapeClosesTheListWithoutEndingAPick) {
  key(VK_F4);
  g_sent.clear();
  key(VK_ESCAPE);
  EXPECT_FALSE(dropped());
  // The list still closes with CBN_CLOSEUP, but CBN_SELENDCANCEL takes the place of CBN_SELENDOK,
  // which is how a parent tells the two endings apart.
  EXPECT_EQ(g_sent, (std::vector<WORD>{CBN_SELENDCANCEL, CBN_CLOSEUP}));
  EXPECT_EQ(text(), L"Beta");
}

TEST_F(ComboBoxTest, AClickOnAnEntryPicksItAndAClickElsewhereOnlyCloses) {
  key(VK_F4);
  g_sent.clear();
  SendMessageW(list(), WM_LBUTTONDOWN, MK_LBUTTON, entry_point(0));
  SendMessageW(list(), WM_LBUTTONUP, 0, entry_point(0));
  pump();
  EXPECT_EQ(text(), L"Alpha");
  EXPECT_EQ(selected(), 0);
  EXPECT_FALSE(dropped());
  EXPECT_EQ(g_sent, (std::vector<WORD>{CBN_SELCHANGE, CBN_SELENDOK, CBN_CLOSEUP}));

  key(VK_F4);
  g_sent.clear();
  RECT client;
  GetClientRect(list(), &client);
  // A point 40 pixels beyond the list's client corner, sent to the list itself. The button going
  // down is enough to close it; no button-up is sent.
  SendMessageW(list(), WM_LBUTTONDOWN, MK_LBUTTON,
               MAKELPARAM(client.right + 40, client.bottom + 40));
  pump();
  EXPECT_FALSE(dropped());
  EXPECT_EQ(text(), L"Alpha");
  EXPECT_EQ(g_sent, (std::vector<WORD>{CBN_SELENDCANCEL, CBN_CLOSEUP}));
}

TEST_F(ComboBoxTest, TypingNotifiesAnEditButTheProgramsWritesDoNot) {
  SendMessageW(edit(), WM_CHAR, L'x', 1);
  pump();
  // Searched for rather than compared as a whole, since typing may send other codes as well.
  EXPECT_NE(std::find(g_sent.begin(), g_sent.end(), CBN_EDITCHANGE), g_sent.end());
  // None of the edit's own notifications (EN_*, from 0x100 up) gets through.
  EXPECT_TRUE(std::all_of(g_sent.begin(), g_sent.end(), [](WORD code) { return code < 0x100; }));
  g_sent.clear();
  SetWindowTextW(box_, L"Gamma");
  SendMessageW(box_, CB_SETCURSEL, 0, 0);
  SendMessageW(box_, CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
  pump();
  EXPECT_TRUE(g_sent.empty());
  EXPECT_EQ(text(), L"");  // no entry chosen clears the edit, as a standard box does
}

TEST_F(ComboBoxTest, FocusLeavingTheBoxIsNotifiedAndClosesItsList) {
  // A child of the same parent, so that the focus has somewhere to go; TearDown destroys it with
  // the parent.
  HWND other = CreateWindowExW(0, L"EDIT", L"", WS_CHILD | WS_VISIBLE, 10, 100, 50, 20, parent_,
                               nullptr, GetModuleHandleW(nullptr), nullptr);
  ASSERT_EQ(GetFocus(), edit());  // the box is its own edit
  key(VK_F4);
  g_sent.clear();
  SetFocus(other);
  pump();
  EXPECT_FALSE(dropped());
  EXPECT_NE(std::find(g_sent.begin(), g_sent.end(), CBN_KILLFOCUS), g_sent.end());
  // Leaving the box must not count as a pick.
  EXPECT_EQ(std::find(g_sent.begin(), g_sent.end(), CBN_SELENDOK), g_sent.end());
}

TEST_F(ComboBoxTest, TheWheelStepsTheFocusedBoxOnly) {
  // The high word holds the signed distance: one notch back is -WHEEL_DELTA. The message goes to
  // the edit whatever has the focus, so the box itself must decide whether to step.
  const auto wheel = [&](int notches) {
    SendMessageW(edit(), WM_MOUSEWHEEL, MAKEWPARAM(0, notches * WHEEL_DELTA), 0);
    pump();
  };
  ASSERT_EQ(GetFocus(), edit());
  SendMessageW(box_, CB_SETCURSEL, 1, 0);
  wheel(-1);  // towards the player: the next entry
  EXPECT_EQ(selected(), 2);
  EXPECT_EQ(g_sent, (std::vector<WORD>{CBN_SELENDOK, CBN_SELCHANGE}));
  HWND other = CreateWindowExW(0, L"EDIT", L"", WS_CHILD | WS_VISIBLE, 10, 100, 50, 20, parent_,
                               nullptr, GetModuleHandleW(nullptr), nullptr);
  SetFocus(other);
  pump();
  // Drops what the change of focus sent.
  g_sent.clear();
  wheel(1);
  // With the focus, this notch would have gone back to entry 1.
  EXPECT_EQ(selected(), 2);
  EXPECT_TRUE(g_sent.empty());
}

TEST_F(ComboBoxTest, ASortedBoxKeepsItsEntriesInOrderCaseAside) {
  make(CBS_SORT);
  // CB_ADDSTRING returns where the entry landed: "beta2" after Beta at 2, then "ALPHA0" between
  // Alpha and Beta at 1.
  EXPECT_EQ(add(L"beta2"), 2);
  EXPECT_EQ(add(L"ALPHA0"), 1);
  std::vector<std::wstring> entries;
  for (int i = 0; i < SendMessageW(box_, CB_GETCOUNT, 0, 0); ++i) {
    // CB_GETLBTEXT is told no buffer size, so the array must hold the longest entry and its
    // terminator.
    wchar_t entry[32] = {};
    SendMessageW(box_, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(entry));
    entries.emplace_back(entry);
  }
  // Searching after entry 3 looks at Gamma, entry 4, then wraps round to find Alpha at 0.
  EXPECT_EQ(entries, (std::vector<std::wstring>{L"Alpha", L"ALPHA0", L"Beta", L"beta2", L"Gamma"}));
  // The exact search ignores case and goes round from after the start.
  EXPECT_EQ(SendMessageW(box_, CB_FINDSTRINGEXACT, 3, reinterpret_cast<LPARAM>(L"alpha")), 0);
  EXPECT_EQ(SendMessageW(box_, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                         reinterpret_cast<LPARAM>(L"Delta")),
            CB_ERR);
}

TEST_F(ComboBoxTest, ATextFontOfItsOwnLeavesTheListInTheBoxsFont) {
  HFONT small = CreateFontW(-8, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET, 0, 0, 0,
                            0, L"Tahoma");
  // Set before the list exists, so the list made by F4 must take its font from the earlier
  // WM_SETFONT. The box reports the small font because it is its own edit.
  set_combo_text_font(box_, small);
  key(VK_F4);
  ASSERT_NE(list(), nullptr);
  EXPECT_EQ(reinterpret_cast<HFONT>(SendMessageW(box_, WM_GETFONT, 0, 0)), small);
  EXPECT_EQ(reinterpret_cast<HFONT>(SendMessageW(list(), WM_GETFONT, 0, 0)), font_);
  key(VK_ESCAPE);
  // The box goes before the font, since a window must not outlive the font it draws with.
  DestroyWindow(box_);
  DeleteObject(small);
}

TEST_F(ComboBoxTest, TheTextStopsShortOfTheButton) {
  COMBOBOXINFO info{};
  info.cbSize = sizeof info;
  ASSERT_TRUE(GetComboBoxInfo(box_, &info));
  const DWORD margins = static_cast<DWORD>(SendMessageW(edit(), EM_GETMARGINS, 0, 0));
  RECT client;
  GetClientRect(edit(), &client);
  // The high word of EM_GETMARGINS is the right margin, which has to cover at least the button's
  // width.
  EXPECT_GE(HIWORD(margins), info.rcButton.right - info.rcButton.left);
  EXPECT_LE(info.rcItem.right, info.rcButton.left);
  // Index -1 asks for the height of the box's own text field rather than of a list entry.
  EXPECT_EQ(SendMessageW(box_, CB_GETITEMHEIGHT, static_cast<WPARAM>(-1), 0),
            client.bottom - client.top);
}

}  // namespace
}  // namespace tessaloom::win32
