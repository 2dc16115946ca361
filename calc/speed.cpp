/*
 * Computes the adjusted weapon speed: the text overload converts both inputs and hands them to the
 * numeric one, which rounds to whole tenths and then drops the last digit.
 */
#include "calc/speed.h"

#include "calc/numeric.h"

namespace tessaloom {

std::optional<std::int32_t> AdjustedSpeed(std::string_view base_speed, std::string_view increase) {
  const std::optional<double> base = parse_number(base_speed);
  const std::optional<std::int16_t> inc = ToInt16(increase);
  if (!base || !inc) return std::nullopt;
  return AdjustedSpeed(*base, *inc);
}

std::optional<std::int32_t> AdjustedSpeed(double base_speed, std::int16_t increase) {
  const std::optional<std::int32_t> rounded = RoundToInt32(AdjustedTenths(base_speed, increase));
  if (!rounded) return std::nullopt;
  // Base 33 with increase 25 gives 412.5 tenths, rounded to the even 412, then truncated to 41.
  return *rounded / 10;
}

}  // namespace tessaloom
