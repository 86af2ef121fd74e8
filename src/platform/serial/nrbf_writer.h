// Writes one object of a class as a binary object stream, laid out record by record the way the
// standard .NET binary writer lays out such an object, so that either side reads the other's files:
// stream header, library, the class record with member names, types and values, the arrays the
// members refer to, message end. Members may be Int32, Boolean, String, Boolean array or
// String array; strings and arrays may be null. A string equal to one already written is written
// as a reference to it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/serial/nrbf_types.h"

namespace kavo::nrbf {

class Writer {
 public:
  Writer(std::string class_name, std::string library_name);

  // Members, in the order they are to appear in the class record.
  void AddInt32(std::string name, std::int32_t value);
  void AddBoolean(std::string name, bool value);
  void AddString(std::string name, const std::optional<std::string>& value);
  void AddBooleanArray(std::string name, const std::optional<std::vector<bool>>& value);
  void AddStringArray(std::string name, const std::optional<std::vector<std::string>>& value);

  // The whole stream. Fails only when a string or an array is too long for the format.
  bool Finish(std::vector<std::uint8_t>& out, std::string& error) const;

 private:
  struct Member {
    std::string name;
    MemberType type;
    Primitive primitive;  // Int32 and Boolean members
    std::optional<std::string> string;
    std::optional<std::vector<bool>> booleans;
    std::optional<std::vector<std::string>> strings;
  };

  std::string class_name_;
  std::string library_name_;
  std::vector<Member> members_;
};

}  // namespace kavo::nrbf
