// The bytes of one query and one reply between the link and whatever answers
// for the assistant outside window messages: the stand-in on the local
// socket, and the relay under wine on a socket pair.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

namespace tessaloom::assist::local {

// Every request carries a sequence number that its reply echoes, so that no
// stray, surplus, short or late bytes can pass for the answer to the query
// being asked. All fields are little-endian 32-bit integers.
inline constexpr std::size_t kRequestSize = 16;  // sequence, message, wParam, wait
inline constexpr std::size_t kReplySize = 12;    // sequence, reply, status

struct Request {
  std::uint32_t sequence = 0;
  std::int32_t message = 0;
  std::int32_t wparam = 0;
  // How long the answering side may wait for the assistant's window, in
  // milliseconds: what is left of the press's deadline when the relay asks
  // through window messages; 0 where the answering side is the assistant
  // itself (the stand-in on the socket).
  std::int32_t wait_ms = 0;
  bool operator==(const Request&) const = default;
};

struct Response {
  std::uint32_t sequence = 0;
  std::int32_t reply = 0;
  // The answering side found the assistant's window gone: reply is the 0
  // such a window answers. Sent as status 1; 0 is an answer.
  bool window_gone = false;
  bool operator==(const Response&) const = default;
};

std::array<unsigned char, kRequestSize> encode_request(const Request& request);
Request decode_request(const unsigned char* bytes);
std::array<unsigned char, kReplySize> encode_reply(const Response& response);
// Empty for a status that is neither an answer nor a window gone.
std::optional<Response> decode_reply(const unsigned char* bytes);

}  // namespace tessaloom::assist::local
