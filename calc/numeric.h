// Number reading, rounding and fixed-width integer arithmetic.
//
// Every operation that can fail returns an empty optional instead of a
// wrapped or undefined value; callers decide what a failure means.
#pragma once

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

namespace tessaloom {

namespace detail {
// The value as a Narrow, or empty outside its range.
template <typename Narrow>
constexpr std::optional<Narrow> narrowed(std::int64_t value) {
  if (value < std::numeric_limits<Narrow>::min() || value > std::numeric_limits<Narrow>::max()) {
    return std::nullopt;
  }
  return static_cast<Narrow>(value);
}
}  // namespace detail

// True for blanks, an optional sign, digits, an optional point followed by
// digits, an optional exponent (e/E, optional sign, digits), blanks. Blanks are
// ASCII spaces only.
bool IsNumericText(std::string_view text);

// The nearest double to a numeric text; empty when the text is not numeric.
// Magnitudes beyond the double range read as infinity, tiny ones as zero.
std::optional<double> parse_number(std::string_view text);

namespace detail {
std::optional<std::int16_t> to_int16_general(std::string_view text);
}  // namespace detail

// Reads the text as a double, rounds half to even and checks the int16 range
// on the rounded value.
// Short plain integers are by far the most common texts; they are read here,
// inline, where the caller keeps the result in registers (returned from a
// call, the optional goes through memory in two parts and stalls its reload).
inline std::optional<std::int16_t> ToInt16(std::string_view text) {
  if (!text.empty() && text.size() <= 4) {
    const std::size_t first = text.front() == '-' ? 1 : 0;
    int value = 0;
    bool plain = first < text.size();
    for (std::size_t k = first; plain && k < text.size(); ++k) {
      const unsigned digit = static_cast<unsigned>(text[k] - '0');
      plain = digit <= 9;
      value = value * 10 + static_cast<int>(digit);
    }
    if (plain) return static_cast<std::int16_t>(first == 1 ? -value : value);
  }
  return detail::to_int16_general(text);
}

// Nearest integer, halves to the even neighbour; empty outside int32 or NaN.
// nearbyint rounds in the current mode, and nothing here leaves the default
// round-to-nearest-even.
inline std::optional<std::int32_t> RoundToInt32(double value) {
  const double rounded = std::nearbyint(value);
  // The comparisons also turn NaN away.
  if (!(rounded >= -2147483648.0 && rounded <= 2147483647.0)) return std::nullopt;
  return static_cast<std::int32_t>(rounded);
}

// Checked arithmetic: empty on overflow (and on division by zero). They sit
// here, inline, because the breakpoint loop runs them hundreds of times.
constexpr std::optional<std::int16_t> add16(std::int16_t a, std::int16_t b) {
  return detail::narrowed<std::int16_t>(std::int64_t{a} + b);
}
constexpr std::optional<std::int16_t> mul16(std::int16_t a, std::int16_t b) {
  return detail::narrowed<std::int16_t>(std::int64_t{a} * b);
}
// Truncates toward zero.
constexpr std::optional<std::int16_t> div16(std::int16_t a, std::int16_t b) {
  if (b == 0) return std::nullopt;
  return detail::narrowed<std::int16_t>(std::int64_t{a} / b);
}
constexpr std::optional<std::int32_t> add32(std::int32_t a, std::int32_t b) {
  return detail::narrowed<std::int32_t>(std::int64_t{a} + b);
}
constexpr std::optional<std::int32_t> sub32(std::int32_t a, std::int32_t b) {
  return detail::narrowed<std::int32_t>(std::int64_t{a} - b);
}
constexpr std::optional<std::int32_t> mul32(std::int32_t a, std::int32_t b) {
  return detail::narrowed<std::int32_t>(std::int64_t{a} * b);
}
// Truncates toward zero.
constexpr std::optional<std::int32_t> div32(std::int32_t a, std::int32_t b) {
  if (b == 0) return std::nullopt;
  return detail::narrowed<std::int32_t>(std::int64_t{a} / b);
}
// The remainder takes the sign of the dividend.
constexpr std::optional<std::int32_t> mod32(std::int32_t a, std::int32_t b) {
  if (b == 0) return std::nullopt;
  return static_cast<std::int32_t>(std::int64_t{a} % b);
}

// Plain decimal digits, "-" in front when negative.
std::string number_text(std::int64_t value);
inline std::string number_text(std::int32_t value) {
  return number_text(std::int64_t{value});
}
// Shortest decimal form that reads back as the same double: 4.5, 3, -181.5.
std::string number_text(double value);
// The same text as number_text(tenths / 10.0), without the general shortest-form
// search: the breakpoint table writes its seconds this way.
std::string tenths_text(std::int32_t tenths);
// The same texts added to the end of out, for whoever writes many into
// strings it keeps: no string is made for each.
void append_number(std::string& out, std::int64_t value);
void append_tenths(std::string& out, std::int32_t tenths);

}  // namespace tessaloom
