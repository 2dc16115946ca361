#include "calc/speed.h"

#include "calc/numeric.h"

namespace tessaloom {

std::optional<std::int32_t> AdjustedSpeed(std::string_view base_speed, std::string_view increase) {
  const std::optional<double> base = ParseNumber(base_speed);
  const std::optional<std::int16_t> inc = ToInt16(increase);
  if (!base || !inc) return std::nullopt;
  // The order of these double operations decides results such as 31 with 45.
  const double factor = 1.0 + (static_cast<double>(*inc) / 100.0);
  const double tenths = (*base * factor) * 10.0;
  const std::optional<std::int32_t> rounded = RoundToInt32(tenths);
  if (!rounded) return std::nullopt;
  return *rounded / 10;
}

std::optional<std::int32_t> SwingTimeUnits(std::int32_t stamina, std::int32_t speed) {
  const std::optional<std::int32_t> weight = Add32(stamina, 100);
  if (!weight) return std::nullopt;
  const std::optional<std::int32_t> load = Mul32(speed, *weight);
  if (!load) return std::nullopt;
  const std::optional<std::int32_t> numerator = Sub32(40000, *load);
  const std::optional<std::int32_t> half_denominator = Mul32(*weight, speed);
  if (!numerator || !half_denominator) return std::nullopt;
  const std::optional<std::int32_t> denominator = Mul32(*half_denominator, 2);
  if (!denominator || *denominator == 0) return std::nullopt;
  const double quotient = static_cast<double>(*numerator) / static_cast<double>(*denominator);
  const std::optional<std::int32_t> thousandths = RoundToInt32(quotient * 1000.0);
  if (!thousandths) return std::nullopt;
  // Truncating division: a slightly negative quotient still gives half a second.
  return ((*thousandths / 100) / 5 + 1) * 5;
}

}  // namespace tessaloom
