/*
 * Converts requests and replies to and from fixed byte layouts, with each integer passing through
 * put_le32 and get_le32, so the bytes do not depend on the host's byte order. An encoder and its
 * decoder must keep the same offsets.
 */
#include "assist/framing.h"

namespace tessaloom::assist::local {
namespace {

void put_le32(std::int32_t value, unsigned char* out) {
  // Shifting an unsigned copy keeps negative values well defined: -2 goes out as FE FF FF FF.
  const auto bits = static_cast<std::uint32_t>(value);
  for (int i = 0; i < 4; ++i) out[i] = static_cast<unsigned char>(bits >> (8 * i));
}

std::int32_t get_le32(const unsigned char* in) {
  std::uint32_t bits = 0;
  for (int i = 0; i < 4; ++i) bits |= std::uint32_t{in[i]} << (8 * i);
  return static_cast<std::int32_t>(bits);
}

}  // namespace

std::array<unsigned char, kRequestSize> encode_request(const Request& request) {
  std::array<unsigned char, kRequestSize> bytes{};
  put_le32(static_cast<std::int32_t>(request.sequence), bytes.data());
  put_le32(request.message, bytes.data() + 4);
  put_le32(request.wparam, bytes.data() + 8);
  put_le32(request.wait_ms, bytes.data() + 12);
  return bytes;
}

// The pointer carries no length: the caller must have all kRequestSize bytes.
Request decode_request(const unsigned char* bytes) {
  return {static_cast<std::uint32_t>(get_le32(bytes)), get_le32(bytes + 4), get_le32(bytes + 8),
          get_le32(bytes + 12)};
}

std::array<unsigned char, kReplySize> encode_reply(const Response& response) {
  std::array<unsigned char, kReplySize> bytes{};
  put_le32(static_cast<std::int32_t>(response.sequence), bytes.data());
  put_le32(response.reply, bytes.data() + 4);
  put_le32(response.window_gone ? 1 : 0, bytes.data() + 8);
  return bytes;
}

std::optional<Response> decode_reply(const unsigned char* bytes) {
  const std::int32_t status = get_le32(bytes + 8);
  // Checked before the other fields are used, so a bad status yields no Response at all.
  if (status != 0 && status != 1) return std::nullopt;
  return Response{static_cast<std::uint32_t>(get_le32(bytes)), get_le32(bytes + 4), status == 1};
}

}  // namespace tessaloom::assist::local
