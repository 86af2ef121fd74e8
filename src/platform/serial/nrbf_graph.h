// The object graph read from (or described for) a binary object stream: classes with their
// members, strings and arrays, each under its object id, plus the libraries they come from.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/serial/nrbf_types.h"

namespace kavo::nrbf {

// Name, members and member types of a class, shared by every object of that class in a stream.
struct ClassInfo {
  std::string name;
  std::int32_t library_id = 0;  // 0 for classes of the runtime's own library
  bool has_types = false;       // false when the record carried no member types
  std::vector<std::string> member_names;
  std::vector<MemberType> member_types;  // empty unless has_types
};

struct ClassObject {
  std::int32_t id = 0;
  std::shared_ptr<const ClassInfo> info;
  std::vector<Value> values;  // one per member, in member order

  // The value of the member called `name`, or nullptr when the class has no such member.
  const Value* Member(std::string_view name) const;
};

struct StringObject {
  std::int32_t id = 0;
  std::string value;  // UTF-8 as stored
};

struct ArrayObject {
  std::int32_t id = 0;
  RecordType record = RecordType::BinaryArray;  // which array record it was read from
  ArrayShape shape = ArrayShape::Single;
  MemberType element;
  std::vector<std::int32_t> lengths;       // one per dimension
  std::vector<std::int32_t> lower_bounds;  // one per dimension
  std::vector<Value> elements;             // row-major

  // True for a one-dimensional, zero-based array.
  bool IsSingleDimension() const {
    return lengths.size() == 1 && (lower_bounds.empty() || lower_bounds[0] == 0);
  }
};

using Object = std::variant<ClassObject, StringObject, ArrayObject>;

class Graph {
 public:
  std::int32_t root_id = 0;
  std::map<std::int32_t, std::string> libraries;
  std::map<std::int32_t, Object> objects;

  const Object* Find(std::int32_t id) const;
  // The object `value` refers to, when it is a reference to an object of that kind.
  const ClassObject* ClassAt(const Value& value) const;
  const StringObject* StringAt(const Value& value) const;
  const ArrayObject* ArrayAt(const Value& value) const;
  // The root object when it is a class.
  const ClassObject* Root() const;
};

}  // namespace kavo::nrbf
