// Number reading on arbitrary bytes: whatever ToInt16 accepts is numeric,
// its result reads back from its own number text, ParseNumber and a plain
// locale-free reading agree with it, and nothing throws.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "calc/numeric.h"
#include "tests/support/plain_number.h"

namespace {

[[noreturn]] void Broken(const char* rule, std::string_view text) {
  std::fprintf(stderr, "broken: %s (text of %zu bytes)\n", rule, text.size());
  std::abort();
}

void Check(std::string_view text) {
  using namespace tessaloom;
  const bool numeric = IsNumericText(text);
  const std::optional<double> number = parse_number(text);
  const std::optional<std::int16_t> value = ToInt16(text);

  if (numeric != number.has_value()) Broken("ParseNumber disagrees with IsNumericText", text);
  if (value && !numeric) Broken("ToInt16 accepts a text that is not numeric", text);
  if (value) {
    const std::string back = number_text(std::int32_t{*value});
    if (ToInt16(back) != value || !IsNumericText(back)) {
      Broken("ToInt16 result does not read back from its number text", text);
    }
  }
  if (!number) return;
  if (std::isnan(*number)) Broken("a numeric text reads as NaN", text);

  // The plain reading (std::from_chars, as strtod in the "C" locale would
  // read it); rounding to nearest in the default environment puts halves on
  // the even neighbour.
  const std::optional<double> read = test::PlainNumber(text);
  if (!read) Broken("a numeric text the plain reading refuses", text);
  const double plain = *read;
  const bool subnormal = std::fpclassify(plain) == FP_SUBNORMAL;
  if (!subnormal && plain != *number) Broken("ParseNumber differs from the plain reading", text);
  const bool fits = std::isfinite(plain) && std::fabs(plain) < 65536.0 &&
                    std::nearbyint(plain) >= -32768 && std::nearbyint(plain) <= 32767;
  if (fits != value.has_value())
    Broken("ToInt16 accepts where the value does not fit, or refuses where it does", text);
  if (value && *value != static_cast<std::int16_t>(std::nearbyint(plain))) {
    Broken("ToInt16 does not round to nearest, halves to even", text);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  try {
    Check(text);
  } catch (...) {
    Broken("an exception left the number reading", text);
  }
  return 0;
}
