// Building blocks of the binary object format the profile is saved in: record kinds, member
// kinds, primitive kinds and the values a member or array element can hold.
#pragma once

#include <cstdint>
#include <string>
#include <variant>

namespace kavo::nrbf {

// The first byte of every record.
enum class RecordType : std::uint8_t {
  SerializedStreamHeader = 0,
  ClassWithId = 1,
  SystemClassWithMembers = 2,
  ClassWithMembers = 3,
  SystemClassWithMembersAndTypes = 4,
  ClassWithMembersAndTypes = 5,
  BinaryObjectString = 6,
  BinaryArray = 7,
  MemberPrimitiveTyped = 8,
  MemberReference = 9,
  ObjectNull = 10,
  MessageEnd = 11,
  BinaryLibrary = 12,
  ObjectNullMultiple256 = 13,
  ObjectNullMultiple = 14,
  ArraySinglePrimitive = 15,
  ArraySingleObject = 16,
  ArraySingleString = 17,
  MethodCall = 21,
  MethodReturn = 22,
};

// How a member (or an array element) is typed in a class or array record.
enum class BinaryType : std::uint8_t {
  Primitive = 0,
  String = 1,
  Object = 2,
  SystemClass = 3,
  Class = 4,
  ObjectArray = 5,
  StringArray = 6,
  PrimitiveArray = 7,
};

enum class PrimitiveType : std::uint8_t {
  Boolean = 1,
  Byte = 2,
  Char = 3,
  Decimal = 5,
  Double = 6,
  Int16 = 7,
  Int32 = 8,
  Int64 = 9,
  SByte = 10,
  Single = 11,
  TimeSpan = 12,
  DateTime = 13,
  UInt16 = 14,
  UInt32 = 15,
  UInt64 = 16,
  Null = 17,
  String = 18,
};

// Shape of a general array record.
enum class ArrayShape : std::uint8_t {
  Single = 0,
  Jagged = 1,
  Rectangular = 2,
  SingleOffset = 3,
  JaggedOffset = 4,
  RectangularOffset = 5,
};

// Printable names, for error messages.
const char* RecordTypeName(RecordType type);
const char* PrimitiveTypeName(PrimitiveType type);

// True for the primitive kinds a value can be stored as (Null and String are not stored inline).
bool IsStorablePrimitive(std::uint8_t type);

// Full type of a member or an array element. `primitive` is set for Primitive and
// PrimitiveArray, `class_name` for SystemClass and Class, `library_id` for Class.
struct MemberType {
  BinaryType binary = BinaryType::Object;
  PrimitiveType primitive = PrimitiveType::Null;
  std::string class_name;
  std::int32_t library_id = 0;

  bool operator==(const MemberType&) const = default;
};

// A primitive value. Fixed-size kinds keep their little-endian bits in `bits` (a Boolean is 0
// or 1, a Single or Double its IEEE bits, signed kinds sign-extended); Char keeps its UTF-8
// encoding and Decimal its text in `text`.
struct Primitive {
  PrimitiveType type = PrimitiveType::Int32;
  std::uint64_t bits = 0;
  std::string text;

  static Primitive Int32(std::int32_t value) {
    return {PrimitiveType::Int32, static_cast<std::uint64_t>(static_cast<std::int64_t>(value)), {}};
  }
  static Primitive Boolean(bool value) { return {PrimitiveType::Boolean, value ? 1u : 0u, {}}; }

  std::int32_t AsInt32() const {
    return static_cast<std::int32_t>(static_cast<std::int64_t>(bits));
  }
  bool AsBoolean() const { return bits != 0; }

  bool operator==(const Primitive&) const = default;
};

// A member or element that is absent (null).
struct Null {
  bool operator==(const Null&) const = default;
};

// A member or element that is an object of the graph, by its id. Objects written inline
// are stored in the graph too and referred to this way.
struct Reference {
  std::int32_t id = 0;
  bool operator==(const Reference&) const = default;
};

using Value = std::variant<Null, Primitive, Reference>;

}  // namespace kavo::nrbf
