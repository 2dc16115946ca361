// A pick in a Win32 combo box sends two notifications, CBN_SELENDOK and
// CBN_SELCHANGE, in either order: a key on the closed box sends SELENDOK
// first; arrows in the open list send SELCHANGE at each step and SELENDOK
// when the list closes on the entry. The first one for an entry chooses it;
// its partner for the same entry is dropped.
#pragma once

#include <windows.h>

namespace tessaloom::win32 {

class PickPairing {
 public:
  // A pick notification for entry index of combo: true when it is a new pick.
  bool is_new_pick(HWND combo, int index);
  // The program set combo's text, showing entry (-1 for none): a pick of
  // another entry than the one last chosen is new again.
  void text_set(HWND combo, int entry);
  // The focus left a combo box: the next notification starts a new pair.
  void forget() { combo_ = nullptr; }

 private:
  HWND combo_ = nullptr;
  int index_ = -1;
};

}  // namespace tessaloom::win32
