#include "tests/support/plain_number.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <system_error>

namespace tessaloom::test {
namespace {

bool is_digit(char c) {
  return c >= '0' && c <= '9';
}

// Far beyond any exponent a double can show and any count of digits an input
// can hold, so the sums below stay inside 64 bits whatever the text says.
constexpr long long kExponentLimit = 1LL << 60;

long long Clamped(long long exponent) {
  return exponent > kExponentLimit    ? kExponentLimit
         : exponent < -kExponentLimit ? -kExponentLimit
                                      : exponent;
}

// The power of ten of the leading digit of a number from_chars found out of
// range ("1e400" gives 400, "0.00001e-400" gives -405): its sign tells an
// overflow from an underflow. Saturates rather than overflows: only the sign
// is ever asked for.
long long DecimalExponent(std::string_view number) {
  const std::size_t e = number.find_first_of("eE");
  std::string_view mantissa = number.substr(0, e);
  long long exponent = 0;
  if (e != std::string_view::npos) {
    std::string_view digits = number.substr(e + 1);
    const bool negative = !digits.empty() && digits.front() == '-';
    if (!digits.empty() && (digits.front() == '-' || digits.front() == '+')) {
      digits.remove_prefix(1);
    }
    const auto [end, error] =
        std::from_chars(digits.data(), digits.data() + digits.size(), exponent);
    // Far more digits than any mantissa could make up for.
    if (error == std::errc::result_out_of_range) exponent = kExponentLimit;
    exponent = Clamped(negative ? -exponent : exponent);
  }
  const std::size_t point = mantissa.find('.');
  std::string_view whole = mantissa.substr(0, point);
  while (!whole.empty() && whole.front() == '0') whole.remove_prefix(1);
  const auto digits_before = [](std::size_t count) {
    return static_cast<long long>(std::min<std::size_t>(count, kExponentLimit));
  };
  if (!whole.empty()) return exponent + digits_before(whole.size()) - 1;
  std::size_t zeros = 0;
  if (point != std::string_view::npos) {
    for (std::size_t i = point + 1; i < mantissa.size() && mantissa[i] == '0'; ++i) ++zeros;
  }
  return exponent - digits_before(zeros) - 1;
}

// Digits, then optionally a point and digits, then optionally an exponent
// with its own sign and digits; nothing else.
bool IsDecimal(std::string_view text) {
  std::size_t i = 0;
  auto digits = [&] {
    const std::size_t start = i;
    while (i < text.size() && is_digit(text[i])) ++i;
    return i > start;
  };
  if (!digits()) return false;
  if (i < text.size() && text[i] == '.') {
    ++i;
    if (!digits()) return false;
  }
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    if (!digits()) return false;
  }
  return i == text.size();
}

}  // namespace

std::optional<double> PlainNumber(std::string_view text) {
  while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
  bool negative = false;
  if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
    negative = text.front() == '-';
    text.remove_prefix(1);
  }
  // from_chars would also take "inf", "nan", "5." and more.
  if (!IsDecimal(text)) return std::nullopt;
  double value = 0.0;
  const auto [end, error] =
      std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::general);
  if (error == std::errc::result_out_of_range) {
    value = DecimalExponent(text) > 0 ? std::numeric_limits<double>::infinity() : 0.0;
  } else if (error != std::errc{} || end != text.data() + text.size()) {
    return std::nullopt;
  }
  return negative ? -value : value;
}

std::optional<std::int64_t> PlainInteger(std::string_view text) {
  std::int64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc{} || end != text.data() + text.size() || text.empty()) {
    return std::nullopt;
  }
  return value;
}

}  // namespace tessaloom::test
