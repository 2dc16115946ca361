// The floor of a press over the relay: the relay's channel with nothing of
// its own. It finds the assistant's window, says so with one reply frame,
// then for each query's bytes on its input asks the window one message and
// writes a reply's bytes back: no decoding, no checks, no deadline.
#include <windows.h>

#include <array>

#include "assist/framing.h"
#include "assist/queries.h"

int main() {
  using namespace tessaloom::assist;
  const HANDLE in = GetStdHandle(STD_INPUT_HANDLE);
  const HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
  const HWND window = FindWindowA(kAssistWindowName, kAssistWindowName);
  std::array<unsigned char, local::kRequestSize> query{};
  std::array<unsigned char, local::kReplySize> reply{};
  DWORD done = 0;
  if (!window || !WriteFile(out, reply.data(), reply.size(), &done, nullptr)) return 1;
  const Query& asked = kPressQueries[3].query;  // a skill: no memory to pass
  while (ReadFile(in, query.data(), query.size(), &done, nullptr) && done == query.size()) {
    const LRESULT answer = SendMessageA(window, static_cast<UINT>(asked.message),
                                        static_cast<WPARAM>(asked.wparam), 0);
    reply[4] = static_cast<unsigned char>(answer);
    if (!WriteFile(out, reply.data(), reply.size(), &done, nullptr)) return 1;
  }
  return 0;
}
