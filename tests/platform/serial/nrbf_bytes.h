// Builds binary object streams byte by byte in tests, straight from the record layouts, so that
// reader tests and golden files do not depend on our writer.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kavo::nrbf::testing {

class Bytes {
 public:
  Bytes& u8(std::uint8_t v) {
    data.push_back(v);
    return *this;
  }
  Bytes& i16(std::int16_t v) { return fixed(static_cast<std::uint16_t>(v), 2); }
  Bytes& i32(std::int32_t v) { return fixed(static_cast<std::uint32_t>(v), 4); }
  Bytes& i64(std::int64_t v) { return fixed(static_cast<std::uint64_t>(v), 8); }
  Bytes& fixed(std::uint64_t v, int size) {
    for (int i = 0; i < size; ++i) {
      data.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    }
    return *this;
  }
  // Raw bytes, no length.
  Bytes& raw(std::string_view text) {
    data.insert(data.end(), text.begin(), text.end());
    return *this;
  }
  // A length-prefixed string: the byte length in 7-bit groups, low group first.
  Bytes& str(std::string_view text) {
    std::uint32_t n = static_cast<std::uint32_t>(text.size());
    while (n >= 0x80) {
      data.push_back(static_cast<std::uint8_t>(n | 0x80));
      n >>= 7;
    }
    data.push_back(static_cast<std::uint8_t>(n));
    return raw(text);
  }
  // The usual stream start: header (root id, header id -1, version 1.0).
  Bytes& header(std::int32_t root_id = 1) { return u8(0).i32(root_id).i32(-1).i32(1).i32(0); }
  Bytes& library(std::int32_t id, std::string_view name) { return u8(12).i32(id).str(name); }
  Bytes& end() { return u8(11); }

  std::vector<std::uint8_t> data;
};

}  // namespace kavo::nrbf::testing
