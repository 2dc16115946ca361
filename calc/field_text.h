// A field's text as the calculator keeps it.
//
// Nearly every text of the form is a number, a catalogue name or a caption,
// and none of those is longer than 23 bytes: such a text lives in a fixed
// block of 24 bytes, the characters zero-padded and the length in the last
// byte, so that comparing or copying it is three word operations whatever
// the text. An entry box may hold up to 32,767 characters; a text that does
// not fit the block is kept in a string beside it, and the block then holds
// a length no short text has, so it never equals one.
#pragma once

#include <array>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>
#include <string_view>

namespace tessaloom {

namespace detail {
// The digits of 0 to 999, zero-padded: nearly every number a recalculation
// writes is one of them.
inline constexpr std::size_t kSmallNumbers = 1000;
inline constexpr auto kSmallNumberChars = [] {
  std::array<std::array<char, 4>, kSmallNumbers> chars{};
  for (std::size_t value = 0; value < kSmallNumbers; ++value) {
    std::size_t at = 0;
    if (value >= 100) chars[value][at++] = static_cast<char>('0' + value / 100);
    if (value >= 10) chars[value][at++] = static_cast<char>('0' + value / 10 % 10);
    chars[value][at] = static_cast<char>('0' + value % 10);
  }
  return chars;
}();
}  // namespace detail

class InlineText {
 public:
  static constexpr std::size_t kCapacity = 23;

  constexpr InlineText() = default;  // the empty text
  // A text of at most kCapacity bytes (a table built from a longer one does
  // not compile).
  static constexpr InlineText of(std::string_view text) {
    if (text.size() > kCapacity) throw std::length_error("a text longer than a block");
    InlineText out;
    for (const char c : text) out.push_back(c);
    return out;
  }
  static InlineText number(std::int32_t value) {
    InlineText out;
    if (value >= 0 && static_cast<std::size_t>(value) < detail::kSmallNumbers) {
      const auto& chars = detail::kSmallNumberChars[static_cast<std::size_t>(value)];
      std::memcpy(out.bytes_.data(), chars.data(), chars.size());
      out.bytes_[kCapacity] = static_cast<char>(1 + (value >= 10) + (value >= 100));
      return out;
    }
    out.bytes_[kCapacity] = static_cast<char>(
        std::to_chars(out.bytes_.data(), out.bytes_.data() + kCapacity, value).ptr -
        out.bytes_.data());
    return out;
  }

  constexpr void push_back(char c) {
    const std::size_t at = size();
    bytes_[at] = c;
    bytes_[kCapacity] = static_cast<char>(at + 1);
  }
  constexpr std::size_t size() const { return static_cast<unsigned char>(bytes_[kCapacity]); }
  std::string_view view() const { return {bytes_.data(), size()}; }
  operator std::string_view() const { return view(); }

  bool operator==(const InlineText& other) const {
    return ((word(0) ^ other.word(0)) | (word(8) ^ other.word(8)) | (word(16) ^ other.word(16))) ==
           0;
  }

 private:
  friend class FieldText;
  static_assert(kCapacity + 1 == 24, "the block is three words");
  static constexpr char kLongMark = static_cast<char>(0xFF);

  std::uint64_t word(std::size_t at) const {
    std::uint64_t word;
    std::memcpy(&word, bytes_.data() + at, sizeof word);
    return word;
  }

  alignas(8) std::array<char, kCapacity + 1> bytes_{};
};

// A text and the number it reads as, for a text written from a table: the
// next read of the field takes the number as it is.
struct NumberText {
  InlineText text;
  std::int16_t value = 0;
};

class FieldText {
 public:
  std::string_view view() const { return is_long() ? std::string_view(long_) : block_.view(); }

  // A short text is always held as an InlineText; only a longer one is
  // compared as a string.
  bool holds(const InlineText& text) const { return block_ == text; }
  bool holds_long(std::string_view text) const { return is_long() && long_ == text; }

  void assign(const InlineText& text) { block_ = text; }
  void assign_long(std::string_view text);
  void assign(std::string_view text) {
    if (text.size() <= InlineText::kCapacity) {
      block_ = InlineText::of(text);
    } else {
      assign_long(text);
    }
  }

  // Moves this text into keeper, which takes a long one without a copy; this
  // one is then unspecified until it is assigned.
  void hand_over(FieldText& keeper) {
    keeper.block_ = block_;
    if (is_long()) keeper.swap_long(*this);
  }

  bool operator==(const FieldText& other) const {
    return block_ == other.block_ && (!is_long() || same_long(other));
  }

 private:
  bool is_long() const { return block_.bytes_[InlineText::kCapacity] == InlineText::kLongMark; }
  // Out of line, so that the short paths stay small where they are inlined.
  void swap_long(FieldText& other);
  bool same_long(const FieldText& other) const;

  InlineText block_;
  std::string long_;  // the text while it does not fit the block; its buffer is kept
};

}  // namespace tessaloom
