#include "assist/standin/answers.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <string_view>

#include "assist/queries.h"

namespace tessaloom::assist::standin {

const char* const kUsage =
    "usage: tessaloom_standin [--str N] [--int N] [--dex N] [--anatomy X.X] [--tactics X.X]\n"
    "                         [--lumberjacking X.X] [--raw MESSAGE:WPARAM=REPLY]...\n"
    "                         [--delay-ms N] [--hang]\n";

namespace {

// Base 0 lets the prefix choose the radix: 0x64 is 100, and 010 is octal 8. The copy supplies the
// terminating zero that strtoll needs and a string_view does not promise.
bool read_int(std::string_view text, std::int32_t* out) {
  const std::string copy(text);
  char* end = nullptr;
  // strtoll sets errno on overflow but does not clear it on success, so an old error would
  // otherwise reject a good number.
  errno = 0;
  const long long value = std::strtoll(copy.c_str(), &end, 0);
  if (copy.empty() || *end != '\0' || errno != 0 || value < INT32_MIN || value > UINT32_MAX) {
    return false;
  }
  // Hexadecimal replies above INT32_MAX are taken as their 32 bits.
  *out = static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
  return true;
}

bool read_skill(std::string_view text, double* out) {
  const std::string copy(text);
  char* end = nullptr;
  const double value = std::strtod(copy.c_str(), &end);
  // The 2e8 bound keeps the later conversion to tenths inside an int32: 2e8 points become
  // 2,000,000,000, below 2,147,483,647.
  if (copy.empty() || *end != '\0' || !std::isfinite(value) || std::fabs(value) > 2e8) return false;
  *out = value;
  return true;
}

bool read_raw(std::string_view text, Options* options) {
  const auto colon = text.find(':');
  const auto equals = text.find('=');
  if (colon == std::string_view::npos || equals == std::string_view::npos || equals < colon) {
    return false;
  }
  std::int32_t message = 0, wparam = 0, reply = 0;
  if (!read_int(text.substr(0, colon), &message) ||
      !read_int(text.substr(colon + 1, equals - colon - 1), &wparam) ||
      !read_int(text.substr(equals + 1), &reply)) {
    return false;
  }
  // 1228:0=0x64 stores 100 under {1228, 0}; repeating a pair replaces its earlier reply.
  options->raw[{message, wparam}] = reply;
  return true;
}

}  // namespace

std::optional<Options> parse_options(int argc, const char* const* argv, std::string* error) {
  using Reader = bool (*)(std::string_view, Options&);
  static constexpr std::pair<std::string_view, Reader> kFlags[] = {
      {"--str", [](std::string_view v, Options& o) { return read_int(v, &o.str); }},
      {"--int", [](std::string_view v, Options& o) { return read_int(v, &o.intelligence); }},
      {"--dex", [](std::string_view v, Options& o) { return read_int(v, &o.dex); }},
      {"--anatomy", [](std::string_view v, Options& o) { return read_skill(v, &o.anatomy); }},
      {"--tactics", [](std::string_view v, Options& o) { return read_skill(v, &o.tactics); }},
      {"--lumberjacking",
       [](std::string_view v, Options& o) { return read_skill(v, &o.lumberjacking); }},
      {"--raw", [](std::string_view v, Options& o) { return read_raw(v, &o); }},
      {"--delay-ms",
       [](std::string_view v, Options& o) {
         std::int32_t delay = 0;
         // The sign test also catches large input: 4294967295 passes read_int as -1 and is refused
         // here.
         if (!read_int(v, &delay) || delay < 0) return false;
         o.delay_ms = delay;
         return true;
       }},
  };
  Options options;
  for (int i = 1; i < argc; ++i) {
    const std::string_view flag = argv[i];
    if (flag == "--hang") {
      options.hang = true;
      continue;
    }
    const auto known = std::find_if(std::begin(kFlags), std::end(kFlags),
                                    [&](const auto& entry) { return entry.first == flag; });
    if (known == std::end(kFlags)) {
      *error = "unknown option " + std::string(flag);
      return std::nullopt;
    }
    if (i + 1 >= argc) {
      *error = std::string(flag) + " needs a value";
      return std::nullopt;
    }
    // The next argument is taken as the value even if it looks like a flag, so "--str --hang"
    // fails as a bad value.
    const std::string_view value = argv[++i];
    if (!known->second(value, options)) {
      *error = "bad value for " + std::string(flag) + ": " + std::string(value);
      return std::nullopt;
    }
  }
  return options;
}

std::int32_t answer(const Options& options, std::int32_t message, std::int32_t wparam) {
  // Looked up before the query table, so a raw reply goes out unmasked and unscaled, even for a
  // pair the table lacks.
  if (const auto raw = options.raw.find({message, wparam}); raw != options.raw.end()) {
    return raw->second;
  }
  // Keeps 0 to 65535: 65636 becomes 100, and -1 becomes 65535.
  const auto low_half = [](std::int32_t value) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(value) & 0xFFFFu);
  };
  // Rounds to the nearest tenth: 95.5 gives 955, and 95.56 gives 956.
  const auto tenths = [](double points) {
    return static_cast<std::int32_t>(std::lround(points * 10.0));
  };
  const PressQuery* query = find_press_query(message, wparam);
  if (query == nullptr) return 0;
  switch (query->field) {
    case Field::txt_myStr:
      return low_half(options.str);
    case Field::txt_myInt:
      return low_half(options.intelligence);
    case Field::txt_myDex:
      return low_half(options.dex);
    case Field::txt_myANA:
      return tenths(options.anatomy);
    case Field::txt_myTAC:
      return tenths(options.tactics);
    case Field::txt_myLBJ:
      return tenths(options.lumberjacking);
    default:
      break;
  }
  return 0;
}

}  // namespace tessaloom::assist::standin
