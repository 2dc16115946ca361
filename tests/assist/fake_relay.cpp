// A stand-in for tessaloom_relay.exe that needs no wine, for the relay
// transport's own tests: it speaks the relay's frames on its standard input
// and output, and appends the handle it was started with ("-" for none) to a
// file, so that a test sees every start.
//   fake_relay MODE RECORD [HANDLE]
//   answer  the lookup finds window 0x1234 (or the given one); each query's
//           reply is 100 + its wParam
//   hang    the lookup finds the window; no query is ever answered
//   silent  never answers even the lookup
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "assist/framing.h"

namespace {

using namespace tessaloom::assist;

bool write_all(const unsigned char* bytes, std::size_t size) {
  for (std::size_t sent = 0; sent < size;) {
    const ssize_t n = write(STDOUT_FILENO, bytes + sent, size - sent);
    if (n <= 0) return false;
    sent += static_cast<std::size_t>(n);
  }
  return true;
}

bool read_all(unsigned char* bytes, std::size_t size) {
  for (std::size_t got = 0; got < size;) {
    const ssize_t n = read(STDIN_FILENO, bytes + got, size - got);
    if (n <= 0) return false;
    got += static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return 2;
  const std::string mode = argv[1];
  if (FILE* record = std::fopen(argv[2], "a")) {
    std::fprintf(record, "%s\n", argc > 3 ? argv[3] : "-");
    std::fclose(record);
  }
  if (mode == "silent") {
    for (;;) pause();
  }
  const auto window =
      static_cast<std::int32_t>(argc > 3 ? std::strtoul(argv[3], nullptr, 16) : 0x1234);
  const auto hello = local::encode_reply({0, window, false});
  if (!write_all(hello.data(), hello.size())) return 1;
  unsigned char bytes[local::kRequestSize];
  while (read_all(bytes, sizeof bytes)) {
    if (mode == "hang") continue;
    const local::Request request = local::decode_request(bytes);
    const auto reply = local::encode_reply({request.sequence, 100 + request.wparam, false});
    if (!write_all(reply.data(), reply.size())) return 1;
  }
  return 0;
}
