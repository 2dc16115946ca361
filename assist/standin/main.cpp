// A stand-in for UOAssist that answers the calculator's six queries with
// values from its command line, so "data get" can be exercised anywhere.
#include <cstdio>
#include <string>

#include "assist/standin/answers.h"

int main(int argc, char** argv) {
  using namespace tessaloom::assist::standin;
  std::string error;
  const auto options = parse_options(argc, argv, &error);
  if (!options) {
    std::fprintf(stderr, "tessaloom_standin: %s\n%s", error.c_str(), kUsage);
    return 2;
  }
  return serve(*options);
}
