/*
 * Out-of-line paths for texts over 23 bytes: marking a zeroed block makes all long blocks equal,
 * so comparison goes on to the strings.
 */
#include "calc/field_text.h"

namespace tessaloom {

void FieldText::assign_long(std::string_view text) {
  long_.assign(text);
  block_ = InlineText();
  block_.bytes_[InlineText::kCapacity] = InlineText::kLongMark;
}

void FieldText::swap_long(FieldText& other) {
  long_.swap(other.long_);
}

bool FieldText::same_long(const FieldText& other) const {
  return long_ == other.long_;
}

}  // namespace tessaloom
