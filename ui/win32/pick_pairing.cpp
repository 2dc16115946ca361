/*
 * Holds the last new pick, box and entry, to recognise its partner by.
 */
#include "ui/win32/pick_pairing.h"

namespace tessaloom::win32 {

bool PickPairing::is_new_pick(HWND combo, int index) {
  if (index < 0) return false;
  if (combo_ == combo && index_ == index) {
    // Forgotten once paired, so picking the entry again counts.
    combo_ = nullptr;
    return false;
  }
  combo_ = combo;
  index_ = index;
  return true;
}

void PickPairing::text_set(HWND combo, int entry) {
  if (combo == combo_ && entry != index_) combo_ = nullptr;
}

}  // namespace tessaloom::win32
