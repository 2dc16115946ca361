// Which Windows programs a wine prefix runs, and which kind the relay is: a
// relay that cannot start in a session is told to the player with what they
// can change (a 64-bit relay never starts in a 32-bit prefix; a 32-bit one
// needs wine's 32-bit part).
#pragma once

#include <string>

namespace tessaloom::assist::wine {

// 32 or 64 for a Windows program (its PE header's machine), read from an open
// file; 0 when it is no such program.
int program_bits(int fd);

// 32 or 64 for a prefix, as wine wrote it into system.reg ("#arch=win32" or
// "#arch=win64"); 0 when it cannot be told.
int prefix_bits(const std::string& prefix);

}  // namespace tessaloom::assist::wine
