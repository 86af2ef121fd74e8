/*
 * Turns record and primitive kinds into printable text and tests whether a raw byte names a
 * primitive kind that can be stored. The functions share no state and do not call each other. Both
 * name lookups cope with values outside their enum, so a message can be built from an unchecked
 * byte cast to it.
 */
#include "platform/serial/nrbf_types.h"

namespace kavo::nrbf {

const char* RecordTypeName(RecordType type) {
  switch (type) {
    case RecordType::SerializedStreamHeader:
      return "stream header";
    case RecordType::ClassWithId:
      return "class-with-id";
    case RecordType::SystemClassWithMembers:
      return "system-class-with-members";
    case RecordType::ClassWithMembers:
      return "class-with-members";
    case RecordType::SystemClassWithMembersAndTypes:
      return "system-class-with-members-and-types";
    case RecordType::ClassWithMembersAndTypes:
      return "class-with-members-and-types";
    case RecordType::BinaryObjectString:
      return "string object";
    case RecordType::BinaryArray:
      return "array";
    case RecordType::MemberPrimitiveTyped:
      return "typed primitive";
    case RecordType::MemberReference:
      return "member reference";
    case RecordType::ObjectNull:
      return "null object";
    case RecordType::MessageEnd:
      return "message end";
    case RecordType::BinaryLibrary:
      return "library";
    case RecordType::ObjectNullMultiple256:
      return "null run (short)";
    case RecordType::ObjectNullMultiple:
      return "null run";
    case RecordType::ArraySinglePrimitive:
      return "primitive array";
    case RecordType::ArraySingleObject:
      return "object array";
    case RecordType::ArraySingleString:
      return "string array";
    case RecordType::MethodCall:
      return "method call";
    case RecordType::MethodReturn:
      return "method return";
  }
  // Reached when the enum holds a value with no enumerator, such as 18 cast from a raw byte. The
  // switch has no default, so a compiler can warn when a new enumerator lacks a case.
  return "unknown record";
}

const char* PrimitiveTypeName(PrimitiveType type) {
  switch (type) {
    case PrimitiveType::Boolean:
      return "Boolean";
    case PrimitiveType::Byte:
      return "Byte";
    case PrimitiveType::Char:
      return "Char";
    case PrimitiveType::Decimal:
      return "Decimal";
    case PrimitiveType::Double:
      return "Double";
    case PrimitiveType::Int16:
      return "Int16";
    case PrimitiveType::Int32:
      return "Int32";
    case PrimitiveType::Int64:
      return "Int64";
    case PrimitiveType::SByte:
      return "SByte";
    case PrimitiveType::Single:
      return "Single";
    case PrimitiveType::TimeSpan:
      return "TimeSpan";
    case PrimitiveType::DateTime:
      return "DateTime";
    case PrimitiveType::UInt16:
      return "UInt16";
    case PrimitiveType::UInt32:
      return "UInt32";
    case PrimitiveType::UInt64:
      return "UInt64";
    case PrimitiveType::Null:
      return "Null";
    case PrimitiveType::String:
      return "String";
  }
  // A value of 4 has no enumerator and ends here, whereas Null and String do get names although
  // IsStorablePrimitive rejects them.
  return "unknown primitive";
}

// Takes the raw byte so that it can be tested before a cast to PrimitiveType. 0, the gap at 4, and
// 17 and up fail; 3 and 16 pass.
bool IsStorablePrimitive(std::uint8_t type) {
  return type >= 1 && type <= 16 && type != 4;
}

}  // namespace kavo::nrbf
