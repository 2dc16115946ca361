// The relay: a console program the Linux window starts under wine, so that
// "data get" reaches an assistant running in that wine session. Its standard
// input and output are one socket to the window, framed as the local socket
// is (assist/framing.h). At start it looks the assistant's window up, or,
// started again for a window found before, takes that window's handle from
// its one argument (in hex), and answers with a frame of sequence 0 whose
// value is the window's handle (0 when none was found; marked as gone when
// the handle it was given is no window any more). Then it relays each query
// with window messages and writes each reply back, marked when the window
// has gone. It asks only the six queries of a press, and ends at anything
// else or when its input closes.
#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "assist/framing.h"
#include "assist/queries.h"
#include "assist/win32/ask_window.h"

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

bool send_frame(HANDLE out, const local::Response& response) {
  const auto frame = local::encode_reply(response);
  return write_all(out, frame.data(), frame.size());
}

// A window handle as the frame carries it: window handles have 32
// significant bits on 64-bit Windows, so that 32-bit programs can share them,
// and widen by sign extension.
std::int32_t handle_word(HWND window) {
  return static_cast<std::int32_t>(reinterpret_cast<std::intptr_t>(window));
}

HWND handle_of(std::int32_t word) {
  return reinterpret_cast<HWND>(static_cast<std::intptr_t>(word));
}

}  // namespace

int main(int argc, char** argv) {
  const HANDLE in = GetStdHandle(STD_INPUT_HANDLE);
  const HANDLE out = GetStdHandle(STD_OUTPUT_HANDLE);
  // The window found when the calculator opened stays its window: a relay
  // started again is given it, and never looks up another.
  HWND window = nullptr;
  if (argc > 1) {
    window = handle_of(static_cast<std::int32_t>(std::strtoul(argv[1], nullptr, 16)));
    if (!send_frame(out, {0, handle_word(window), !IsWindow(window)})) return 1;
  } else {
    window = FindWindowA(kAssistWindowName, kAssistWindowName);
    if (!send_frame(out, {0, handle_word(window)})) return 1;
  }

  unsigned char bytes[local::kRequestSize];
  while (read_exactly(in, bytes, sizeof bytes)) {
    const local::Request request = local::decode_request(bytes);
    // Another program's window is not to be sent whatever comes down the
    // pipe: a query the link never asks means the stream is not the link's.
    const PressQuery* query = find_press_query(request.message, request.wparam);
    if (query == nullptr) return 1;
    const std::chrono::milliseconds wait(request.wait_ms > 0 ? request.wait_ms : 1);
    const Reply reply = win32::ask_window(window, query->query, wait);
    // A hung or slow window gets no reply frame: the window's own deadline
    // ends that query, just as the relay's wait did.
    if (reply.kind == Reply::Kind::kNoAnswer) continue;
    const bool gone = reply.kind == Reply::Kind::kWindowGone;
    if (!send_frame(out, {request.sequence, reply.value, gone})) return 1;
  }
  return 0;
}
