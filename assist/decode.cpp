/*
 * Splits a packed 32-bit reply arithmetically, through helpers whose empty results pass straight
 * up to decode_answer, which picks the decoding by Reading.
 */
#include "assist/decode.h"

#include "calc/numeric.h"

namespace tessaloom::assist {

std::optional<std::int32_t> decode_attribute(std::int32_t reply) {
  constexpr std::int32_t kHalfWord = 65536;
  // Rounding, not truncating, makes the low half signed: 131071 / 65536 rounds to 2, and 131071 -
  // 131072 gives -1.
  const std::optional<std::int32_t> q = RoundToInt32(static_cast<double>(reply) / kHalfWord);
  if (!q) return std::nullopt;
  const std::optional<std::int32_t> high = mul32(*q, kHalfWord);
  if (!high) return std::nullopt;
  return sub32(reply, *high);
}

std::optional<std::int16_t> decode_skill(std::int32_t reply) {
  const std::optional<std::int16_t> tenths = ToInt16(number_text(reply));
  if (!tenths) return std::nullopt;
  // The remainder is dropped: 127 gives 12.
  return div16(*tenths, 10);
}

std::optional<std::string> decode_answer(Reading reading, std::int32_t reply) {
  if (reading == Reading::kAttribute) {
    const std::optional<std::int32_t> value = decode_attribute(reply);
    if (value) return number_text(*value);
  } else {
    const std::optional<std::int16_t> value = decode_skill(reply);
    if (value) return number_text(std::int32_t{*value});
  }
  return std::nullopt;
}

}  // namespace tessaloom::assist
