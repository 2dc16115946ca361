/*
 * Tells 32-bit from 64-bit, for a program by its PE header and for a prefix by the text of its
 * registry file.
 */
#include "assist/posix/wine_arch.h"

#include <unistd.h>

#include <cstdint>
#include <fstream>

namespace tessaloom::assist::wine {
namespace {

// The last byte is the highest, whatever the host's order: 4c 01 gives 0x014c. Four bytes at most
// fit.
std::uint32_t little(const unsigned char* bytes, int size) {
  std::uint32_t value = 0;
  for (int i = size - 1; i >= 0; --i) value = (value << 8) | bytes[i];
  return value;
}

}  // namespace

int program_bits(int fd) {
  unsigned char dos[64];
  if (pread(fd, dos, sizeof dos, 0) != static_cast<ssize_t>(sizeof dos) || dos[0] != 'M' ||
      dos[1] != 'Z') {
    return 0;
  }
  // The offset comes from the file itself; one past the end makes the next pread fall short, which
  // gives 0.
  const off_t header = static_cast<off_t>(little(dos + 0x3c, 4));
  unsigned char pe[6];
  if (pread(fd, pe, sizeof pe, header) != static_cast<ssize_t>(sizeof pe) || pe[0] != 'P' ||
      pe[1] != 'E' || pe[2] != 0 || pe[3] != 0) {
    return 0;
  }
  switch (little(pe + 4, 2)) {
    case 0x014c:  // i386
      return 32;
    case 0x8664:  // x86-64
    case 0xaa64:  // arm64
      return 64;
  }
  return 0;
}

int prefix_bits(const std::string& prefix) {
  // A file that cannot be opened fails the first getline, so the answer is 0.
  std::ifstream registry(prefix + "/system.reg");
  std::string line;
  // The line comes among the first few of the file.
  for (int count = 0; count < 8 && std::getline(registry, line); ++count) {
    if (line.rfind("#arch=win32", 0) == 0) return 32;
    if (line.rfind("#arch=win64", 0) == 0) return 64;
  }
  return 0;
}

}  // namespace tessaloom::assist::wine
