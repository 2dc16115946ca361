/*
 * Turns decimal text into doubles and 16-bit integers, and integers, doubles and tenths back into
 * text. A short plain integer is read directly; other text must pass IsNumericText before
 * std::from_chars sees it, and to_int16_general builds on that reading. Failure is an empty
 * optional, while a magnitude outside the double range still yields infinity or zero. The integer
 * and tenths writers share the append functions, so both forms give the same characters.
 */
#include "calc/numeric.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace tessaloom {
namespace {

bool is_digit(char c) {
  return c >= '0' && c <= '9';
}

std::string_view trim_blanks(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  return text;
}

// Advances past a run of digits; false when there is none.
bool skip_digits(std::string_view text, std::size_t& i) {
  const std::size_t start = i;
  while (i < text.size() && is_digit(text[i])) ++i;
  return i > start;
}

// Whether a numeric text that the double range cannot hold is huge (true) or
// tiny (false): the decimal exponent of its leading significant digit decides.
bool is_huge_magnitude(std::string_view body) {
  std::size_t i = 0;
  std::int64_t lead = 0;  // power of ten of the first significant digit
  bool found = false;
  std::int64_t int_digits = 0;
  while (i < body.size() && is_digit(body[i])) {
    if (!found && body[i] != '0') found = true;
    if (found) ++int_digits;
    ++i;
  }
  if (found) {
    // 250 has three integer digits, so its lead is 2; leading zeros are not counted.
    lead = int_digits - 1;
  } else if (i < body.size() && body[i] == '.') {
    ++i;
    std::int64_t zeros = 0;
    while (i < body.size() && body[i] == '0') ++zeros, ++i;
    // 0.004 has two zeros after the point, so its lead is -3.
    lead = -(zeros + 1);
  }
  while (i < body.size() && body[i] != 'e' && body[i] != 'E') ++i;
  std::int64_t exponent = 0;
  if (i < body.size()) {
    ++i;
    bool negative = false;
    if (body[i] == '+' || body[i] == '-') negative = body[i++] == '-';
    for (; i < body.size(); ++i) {
      // The cap keeps a very long exponent from overflowing the 64-bit sum below.
      exponent = std::min<std::int64_t>(exponent * 10 + (body[i] - '0'), 1'000'000'000);
    }
    if (negative) exponent = -exponent;
  }
  // 1e400 gives 0 + 400, huge; 0.001e-400 gives -3 - 400, tiny.
  return lead + exponent >= 0;
}

}  // namespace

bool IsNumericText(std::string_view text) {
  text = trim_blanks(text);
  std::size_t i = 0;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  // Digits are required on both sides of a point, so ".5" and "5." are both refused.
  if (!skip_digits(text, i)) return false;
  if (i < text.size() && text[i] == '.') {
    ++i;
    if (!skip_digits(text, i)) return false;
  }
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    if (!skip_digits(text, i)) return false;
  }
  return i == text.size();
}

std::optional<double> parse_number(std::string_view text) {
  // Most texts are short plain integers, which a double holds exactly: the
  // same value the general reading gives, without it.
  if (!text.empty() && text.size() <= 9) {
    const bool negative = text.front() == '-';
    std::int32_t value = 0;
    bool plain = text.size() > (negative ? 1u : 0u);
    for (std::size_t k = negative ? 1 : 0; plain && k < text.size(); ++k) {
      // A character below '0' wraps to a large unsigned value, so one comparison rejects
      // everything that is not a digit. Nine digits at most keep value within 32 bits.
      const unsigned digit = static_cast<unsigned>(text[k] - '0');
      plain = digit <= 9;
      value = value * 10 + static_cast<std::int32_t>(digit);
    }
    // Negating after the conversion to double keeps the sign of "-0", as the general path does.
    if (plain) return negative ? -static_cast<double>(value) : static_cast<double>(value);
  }
  if (!IsNumericText(text)) return std::nullopt;
  text = trim_blanks(text);
  bool negative = false;
  // std::from_chars takes no leading plus, so the sign is removed here and applied at the end.
  if (text.front() == '+' || text.front() == '-') {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  double value = 0.0;
  const auto [end, error] =
      std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::general);
  if (error == std::errc::result_out_of_range) {
    value = is_huge_magnitude(text) ? std::numeric_limits<double>::infinity() : 0.0;
  } else if (error != std::errc{} || end != text.data() + text.size()) {
    return std::nullopt;
  }
  return negative ? -value : value;
}

namespace detail {

std::optional<std::int16_t> to_int16_general(std::string_view text) {
  const std::optional<double> number = parse_number(text);
  if (!number || std::isinf(*number)) return std::nullopt;
  const std::optional<std::int32_t> rounded = RoundToInt32(*number);
  // The range is checked after rounding: 32767.5 becomes 32768 and is refused, while -32768.5
  // becomes -32768 and fits.
  if (!rounded || *rounded < std::numeric_limits<std::int16_t>::min() ||
      *rounded > std::numeric_limits<std::int16_t>::max()) {
    return std::nullopt;
  }
  return static_cast<std::int16_t>(*rounded);
}

}  // namespace detail

std::string number_text(double value) {
  char buffer[32];
  // to_chars writes no terminating zero, so the end pointer sets the length.
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

void append_number(std::string& out, std::int64_t value) {
  char buffer[24];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  out.append(buffer, result.ptr);
}

void append_tenths(std::string& out, std::int32_t tenths) {
  // Widened before negating, because the lowest 32-bit value has no positive counterpart. The
  // separate sign also survives a zero whole part: -5 gives "-0.5", and 30 gives "3".
  const std::int64_t magnitude = tenths < 0 ? -std::int64_t{tenths} : tenths;
  if (tenths < 0) out += '-';
  append_number(out, magnitude / 10);
  if (magnitude % 10 != 0) {
    out += '.';
    out += static_cast<char>('0' + magnitude % 10);
  }
}

std::string number_text(std::int64_t value) {
  std::string text;
  append_number(text, value);
  return text;
}

std::string tenths_text(std::int32_t tenths) {
  std::string text;
  append_tenths(text, tenths);
  return text;
}

}  // namespace tessaloom
