// Turning the assistant's raw 32-bit replies into the values the fields show.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "assist/queries.h"

namespace tessaloom::assist {

// An attribute rides in the reply's low 16 bits; the high half is ignored.
// Empty when the reply sits so near the top of the int32 range that the
// rounding step leaves it.
std::optional<std::int32_t> decode_attribute(std::int32_t reply);

// A skill comes in tenths of a point; whole points, truncated toward zero.
// Empty when the reply does not fit in 16 bits.
std::optional<std::int16_t> decode_skill(std::int32_t reply);

// A reply read as its query's table row says, as the number text its field
// receives; empty when the decoding cannot take it.
std::optional<std::string> decode_answer(Reading reading, std::int32_t reply);

}  // namespace tessaloom::assist
