// The relay: a console program the Linux window starts under wine, so that
// "data get" reaches an assistant running in that wine session. Its standard
// input and output are two pipes to the window, framed as the local socket
// is (assist/framing.h). At start it looks the assistant's window up and
// answers the lookup with a frame of sequence 0 whose value is 1 when the
// window was found, else 0; then it relays each query with window messages
// and writes each reply back. It ends when its input closes.
#include <windows.h>

#include <cstddef>
#include <cstdint>

#include "assist/framing.h"
#include "assist/transport.h"

namespace {

using namespace tessaloom::assist;

bool read_exactly(HANDLE in, unsigned char* bytes, std::size_t size) {
  for (std::size_t got = 0; got < size;) {
    DWORD read = 0;
    if (!ReadFile(in, bytes + got, static_cast<DWORD>(size - got), &read, nullptr) || read == 0) {
      return false;
    }
    got += read;
  }
  return true;
}

bool write_all(HANDLE out, const unsigned char* bytes, std::size_t size) {
  for (std::size_t sent = 0; sent < size;) {
    DWORD wrote = 0;
    if (!WriteFile(out, bytes + sent, static_cast<DWORD>(size - sent), &wrote, nullptr) ||
        wrote == 0) {
      return false;
    }
    sent += wrote;
  }
  return true;
}

bool send_frame(HANDLE out, std::uint32_t sequence, std::int32_t value) {
  const auto frame = local::encode_reply({sequence, value});
  return write_all(out, frame.data(), frame.size());
}

}  // namespace

int main() {
  const HANDLE in = GetStdHandle(STD_INPUT_HANDLE);
  const HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
  const HWND window = FindWindowA(kAssistWindowName, kAssistWindowName);
  if (!send_frame(out, 0, window != nullptr ? 1 : 0)) return 1;

  unsigned char bytes[local::kRequestSize];
  while (read_exactly(in, bytes, sizeof bytes)) {
    const local::Request request = local::decode_request(bytes);
    // A window that has closed since the lookup answers 0, as SendMessageA
    // does.
    if (window == nullptr || !IsWindow(window)) {
      if (!send_frame(out, request.sequence, 0)) return 1;
      continue;
    }
    std::int32_t scratch = 0;
    const LPARAM lparam =
        request.message == kAttributeMessage ? reinterpret_cast<LPARAM>(&scratch) : 0;
    const UINT wait = request.wait_ms > 0 ? static_cast<UINT>(request.wait_ms) : 1;
    DWORD_PTR result = 0;
    if (SendMessageTimeoutA(window, static_cast<UINT>(request.message),
                            static_cast<WPARAM>(request.wparam), lparam,
                            SMTO_ABORTIFHUNG | SMTO_BLOCK, wait, &result) != 0) {
      // LRESULT is pointer-wide; the reply is its low 32 bits.
      const auto reply = static_cast<std::int32_t>(static_cast<std::uint32_t>(result));
      if (!send_frame(out, request.sequence, reply)) return 1;
    } else if (!IsWindow(window)) {
      if (!send_frame(out, request.sequence, 0)) return 1;
    }
    // A hung or slow window gets no reply frame: the window's own deadline
    // ends that query, just as the relay's wait did.
  }
  return 0;
}
