// Number reading for the test tools that holds in any locale: std::from_chars
// instead of strtod, which reads "2.5" as 2 where the decimal point is a
// comma. Written apart from calc/ so that the checks do not lean on the code
// they check.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace tessaloom::test {

// The nearest double to a decimal text: ASCII blanks around, an optional sign,
// digits with an optional point and digits, an optional exponent (e or E, an
// optional sign, digits). Beyond the double range it reads as an infinity,
// below it as zero, as strtod does. Empty for anything else: the grammar is
// checked here on its own, not borrowed from calc/.
std::optional<double> PlainNumber(std::string_view text);

// A plain decimal integer ("-" and digits only) that fits 64 bits.
std::optional<std::int64_t> PlainInteger(std::string_view text);

}  // namespace tessaloom::test
