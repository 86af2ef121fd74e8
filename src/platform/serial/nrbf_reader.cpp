/*
 * Turns the bytes of a binary object stream into a Graph in one forward pass. Reader::Read hands
 * the output graph to a Parser, whose Run checks the header and then reads records until the
 * message end. ReadValue dispatches on the record byte and calls ReadObject for strings, arrays
 * and classes; the last two call ReadValue again for their contents, so nesting in the data
 * becomes recursion. Nested objects land in the graph's map and their holder keeps a Reference.
 * References may point forward, so Validate checks them and the declared types after the last
 * record.
 */
#include "platform/serial/nrbf_reader.h"

#include <cstring>
#include <limits>
#include <utility>

namespace kavo::nrbf {

namespace {

// Where a record is read: the top level of the stream, a class member, or an array element.
// Null runs are only allowed in arrays, primitives and references not at the top level.
enum class Place { Top, Member, Element };

// The state of parsing one stream. When a Read method returns false the message is already stored,
// so callers just pass false on.
class Parser {
 public:
  Parser(std::span<const std::uint8_t> bytes, Graph& graph)
      : bytes_(bytes), graph_(graph), element_budget_(bytes.size()) {}

  bool Run();
  const std::string& error() const { return error_; }

 private:
  // Keeps the first message and returns false so that a caller can return the call itself. The
  // offset is that of the record last begun, not of the failing byte: a string record that starts
  // at 40 and is cut off at 60 is reported at byte 40.
  bool Fail(const std::string& message) {
    if (error_.empty()) {
      error_ = message + " (at byte " + std::to_string(record_start_) + ")";
    }
    return false;
  }
  bool Truncated() { return Fail("the data ends in the middle of a " + std::string(current_)); }
  std::size_t Remaining() const { return bytes_.size() - pos_; }

  bool ReadU8(std::uint8_t& out);
  bool ReadI32(std::int32_t& out);
  bool ReadFixed(std::size_t size, std::uint64_t& out);
  bool ReadCount(const char* what, std::int32_t& out);
  bool ReadString(std::string& out);
  bool ReadPrimitiveType(PrimitiveType& out);
  bool ReadPrimitive(PrimitiveType type, Primitive& out);
  bool ReadAdditionalInfo(BinaryType binary, MemberType& out);
  bool ReadMemberType(MemberType& out);

  bool ReadLibrary();
  // The depth is the nesting level of the holder, 0 at the top. null_run may be null; it is
  // written for a run of nulls and otherwise left alone, so the caller must start it at 0.
  bool ReadValue(int depth, Place place, Value& out, std::int32_t* null_run);
  bool ReadObject(RecordType type, int depth, std::int32_t& id);
  bool ReadClass(RecordType type, int depth, std::int32_t& id);
  bool ReadMemberValues(ClassObject& object, int depth);
  bool ReadArray(RecordType type, int depth, std::int32_t& id);
  bool ReadElements(ArrayObject& array, std::size_t count, int depth);
  bool TakeElements(std::size_t count);
  bool AddObject(std::int32_t id, Object object);

  bool Conforms(const Value& value, const MemberType& type, std::string& why) const;
  bool Validate();

  std::span<const std::uint8_t> bytes_;
  std::size_t pos_ = 0;
  // Offset of the record byte last begun, for error messages and for stepping back in Run.
  std::size_t record_start_ = 0;
  const char* current_ = "record";
  Graph& graph_;
  std::size_t element_budget_;
  // Class descriptions under the id of the object that brought them; a ClassWithId record names
  // that id to reuse one.
  std::map<std::int32_t, std::shared_ptr<const ClassInfo>> metadata_;
  std::string error_;
};

bool Parser::ReadU8(std::uint8_t& out) {
  if (Remaining() < 1) {
    return Truncated();
  }
  out = bytes_[pos_++];
  return true;
}

// Reads up to 8 bytes, lowest byte first: 01 02 gives 1 + (2 << 8) = 513. On short input neither
// the position nor the output changes.
bool Parser::ReadFixed(std::size_t size, std::uint64_t& out) {
  if (Remaining() < size) {
    return Truncated();
  }
  out = 0;
  for (std::size_t i = 0; i < size; ++i) {
    out |= static_cast<std::uint64_t>(bytes_[pos_ + i]) << (8 * i);
  }
  pos_ += size;
  return true;
}

bool Parser::ReadI32(std::int32_t& out) {
  std::uint64_t bits = 0;
  if (!ReadFixed(4, bits)) {
    return false;
  }
  // Going through the unsigned 32-bit type keeps the bit pattern, so FF FF FF FF becomes -1.
  out = static_cast<std::int32_t>(static_cast<std::uint32_t>(bits));
  return true;
}

// A count of things that follow, each taking at least one byte: it can be neither negative nor
// larger than what is left.
bool Parser::ReadCount(const char* what, std::int32_t& out) {
  if (!ReadI32(out)) {
    return false;
  }
  if (out < 0) {
    return Fail(std::string("negative ") + what + " " + std::to_string(out));
  }
  // The value is not negative here, so the cast keeps it. The test comes before callers size a
  // vector by the count, so a few bytes cannot ask for gigabytes.
  if (static_cast<std::size_t>(out) > Remaining()) {
    return Fail(std::string(what) + " " + std::to_string(out) + " is more than the " +
                std::to_string(Remaining()) + " bytes left");
  }
  return true;
}

// A string prefixed with its byte length, 7 bits per byte, at most five bytes.
bool Parser::ReadString(std::string& out) {
  // The low seven bits come first, and a set high bit says that another byte follows: AC 02 gives
  // 0x2C + (2 << 7) = 44 + 256 = 300.
  std::uint32_t length = 0;
  for (int i = 0;; ++i) {
    std::uint8_t byte = 0;
    if (!ReadU8(byte)) {
      return false;
    }
    if (i == 4) {
      // Four bytes have filled 28 bits, so the fifth may add three more before the length passes
      // 2^31-1. A value above 7 would exceed that or ask for a sixth byte.
      if (byte > 0x07) {
        return Fail("string length prefix is longer than five bytes or exceeds 2^31-1");
      }
      length |= static_cast<std::uint32_t>(byte) << 28;
      break;
    }
    length |= static_cast<std::uint32_t>(byte & 0x7F) << (7 * i);
    if ((byte & 0x80) == 0) {
      break;
    }
  }
  if (length > Remaining()) {
    return Fail("string length " + std::to_string(length) + " is more than the " +
                std::to_string(Remaining()) + " bytes left");
  }
  out.assign(reinterpret_cast<const char*>(bytes_.data() + pos_), length);
  pos_ += length;
  return true;
}

bool Parser::ReadPrimitiveType(PrimitiveType& out) {
  std::uint8_t raw = 0;
  if (!ReadU8(raw)) {
    return false;
  }
  if (!IsStorablePrimitive(raw)) {
    return Fail("invalid primitive type " + std::to_string(raw));
  }
  out = static_cast<PrimitiveType>(raw);
  return true;
}

// Reads a bare value with no record or type byte before it, so the caller must know the type.
// Decimal and Char go into text, the rest into bits; Single and Double keep their raw bit pattern.
bool Parser::ReadPrimitive(PrimitiveType type, Primitive& out) {
  out = Primitive{type, 0, {}};
  auto signed_fixed = [&](std::size_t size) {
    if (!ReadFixed(size, out.bits)) {
      return false;
    }
    // Extends the sign to 64 bits: for the single byte FF the shift is 56, which puts its sign bit
    // at bit 63, and the arithmetic shift back gives all ones, -1.
    const unsigned shift = static_cast<unsigned>(64 - 8 * size);
    out.bits = static_cast<std::uint64_t>(static_cast<std::int64_t>(out.bits << shift) >> shift);
    return true;
  };
  switch (type) {
    case PrimitiveType::Boolean:
      if (!ReadFixed(1, out.bits)) {
        return false;
      }
      // Any non-zero byte becomes 1, so equal truth values have equal bits.
      out.bits = out.bits != 0 ? 1 : 0;
      return true;
    case PrimitiveType::Byte:
      return ReadFixed(1, out.bits);
    case PrimitiveType::SByte:
      return signed_fixed(1);
    case PrimitiveType::Int16:
      return signed_fixed(2);
    case PrimitiveType::Int32:
      return signed_fixed(4);
    case PrimitiveType::Int64:
    case PrimitiveType::TimeSpan:
    case PrimitiveType::DateTime:
      return ReadFixed(8, out.bits);
    case PrimitiveType::UInt16:
      return ReadFixed(2, out.bits);
    case PrimitiveType::UInt32:
    case PrimitiveType::Single:
      return ReadFixed(4, out.bits);
    case PrimitiveType::UInt64:
    case PrimitiveType::Double:
      return ReadFixed(8, out.bits);
    case PrimitiveType::Decimal:
      return ReadString(out.text);
    case PrimitiveType::Char: {
      std::uint8_t lead = 0;
      if (!ReadU8(lead)) {
        return false;
      }
      // The lead byte tells how many bytes follow. C3 A9 has a lead between C2 and DF, so one more
      // byte is read and text ends up with two.
      std::size_t extra = 0;
      if (lead < 0x80) {
        extra = 0;
      } else if (lead >= 0xC2 && lead <= 0xDF) {
        extra = 1;
      } else if (lead >= 0xE0 && lead <= 0xEF) {
        extra = 2;
      } else if (lead >= 0xF0 && lead <= 0xF4) {
        extra = 3;
      } else {
        return Fail("invalid UTF-8 lead byte in a Char");
      }
      out.text.push_back(static_cast<char>(lead));
      for (std::size_t i = 0; i < extra; ++i) {
        std::uint8_t next = 0;
        if (!ReadU8(next)) {
          return false;
        }
        if ((next & 0xC0) != 0x80) {
          return Fail("invalid UTF-8 continuation byte in a Char");
        }
        out.text.push_back(static_cast<char>(next));
      }
      return true;
    }
    case PrimitiveType::Null:
    case PrimitiveType::String:
      break;
  }
  return Fail("invalid primitive type " + std::to_string(static_cast<int>(type)));
}

// Some member types have more data behind their type byte: a primitive type, a class name, or a
// class name and a library id. The others take no bytes here; reading too few or too many would
// shift everything that follows.
bool Parser::ReadAdditionalInfo(BinaryType binary, MemberType& out) {
  out.binary = binary;
  switch (binary) {
    case BinaryType::Primitive:
    case BinaryType::PrimitiveArray:
      return ReadPrimitiveType(out.primitive);
    case BinaryType::SystemClass:
      return ReadString(out.class_name);
    case BinaryType::Class:
      // The short circuit keeps the stream's order, name before library id. The id is looked up
      // later, in Validate.
      return ReadString(out.class_name) && ReadI32(out.library_id);
    case BinaryType::String:
    case BinaryType::Object:
    case BinaryType::ObjectArray:
    case BinaryType::StringArray:
      return true;
  }
  return Fail("invalid member type " + std::to_string(static_cast<int>(binary)));
}

bool Parser::ReadMemberType(MemberType& out) {
  std::uint8_t raw = 0;
  if (!ReadU8(raw)) {
    return false;
  }
  if (raw > static_cast<std::uint8_t>(BinaryType::PrimitiveArray)) {
    return Fail("invalid member type " + std::to_string(raw));
  }
  return ReadAdditionalInfo(static_cast<BinaryType>(raw), out);
}

bool Parser::ReadLibrary() {
  current_ = "library record";
  std::int32_t id = 0;
  std::string name;
  if (!ReadI32(id) || !ReadString(name)) {
    return false;
  }
  if (!graph_.libraries.emplace(id, std::move(name)).second) {
    return Fail("library id " + std::to_string(id) + " is used twice");
  }
  return true;
}

// Files an object once its contents are read, so nested objects enter the map before their holder.
// Id 0 is refused here as it is in references; an id already present makes emplace report failure
// and keeps the first object.
bool Parser::AddObject(std::int32_t id, Object object) {
  if (id == 0) {
    return Fail("object id 0 is not allowed");
  }
  if (!graph_.objects.emplace(id, std::move(object)).second) {
    return Fail("object id " + std::to_string(id) + " is used twice");
  }
  return true;
}

// Every array element is kept in memory, so all arrays together may not claim more elements
// than the input has bytes, even where runs of nulls would let them.
bool Parser::TakeElements(std::size_t count) {
  // With 100 input bytes and an array of 60 elements already taken, 40 are left, so a further
  // array of 50 fails here.
  if (count > element_budget_) {
    return Fail("arrays claim more elements than the data can hold");
  }
  element_budget_ -= count;
  return true;
}

// Reads one record as a value: a null, a typed primitive or a reference. An object met here goes
// into the graph and comes back as a Reference to its id. A record that may not stand at this
// place breaks out of the switch to the error at the end.
bool Parser::ReadValue(int depth, Place place, Value& out, std::int32_t* null_run) {
  std::uint8_t raw = 0;
  record_start_ = pos_;
  current_ = "record";
  if (!ReadU8(raw)) {
    return false;
  }
  // Libraries are announced right before the first record that needs them, wherever that is.
  while (raw == static_cast<std::uint8_t>(RecordType::BinaryLibrary)) {
    if (!ReadLibrary()) {
      return false;
    }
    record_start_ = pos_;
    current_ = "record";
    if (!ReadU8(raw)) {
      return false;
    }
  }
  const auto type = static_cast<RecordType>(raw);
  switch (type) {
    case RecordType::ObjectNull:
      if (place == Place::Top) {
        break;
      }
      out = Null{};
      return true;
    case RecordType::ObjectNullMultiple256:
    case RecordType::ObjectNullMultiple: {
      if (place != Place::Element || null_run == nullptr) {
        break;
      }
      current_ = "null run";
      std::int32_t count = 0;
      if (type == RecordType::ObjectNullMultiple256) {
        std::uint8_t small = 0;
        if (!ReadU8(small)) {
          return false;
        }
        count = small;
      } else if (!ReadI32(count)) {
        return false;
      }
      // A count of 0 would look to ReadElements like a single null, and the 32-bit form can hold a
      // negative number.
      if (count < 1) {
        return Fail("null run of " + std::to_string(count) + " elements");
      }
      *null_run = count;
      out = Null{};
      return true;
    }
    case RecordType::MemberReference: {
      if (place == Place::Top) {
        break;
      }
      current_ = "member reference";
      std::int32_t id = 0;
      if (!ReadI32(id)) {
        return false;
      }
      if (id == 0) {
        return Fail("reference to object id 0");
      }
      out = Reference{id};  // may point forward; checked once the whole stream is read
      return true;
    }
    case RecordType::MemberPrimitiveTyped: {
      if (place == Place::Top) {
        break;
      }
      current_ = "typed primitive";
      // The value brings its own type byte, which lets a primitive stand where the declared type
      // is Object.
      PrimitiveType primitive{};
      Primitive value;
      if (!ReadPrimitiveType(primitive) || !ReadPrimitive(primitive, value)) {
        return false;
      }
      out = std::move(value);
      return true;
    }
    case RecordType::ClassWithId:
    case RecordType::SystemClassWithMembers:
    case RecordType::ClassWithMembers:
    case RecordType::SystemClassWithMembersAndTypes:
    case RecordType::ClassWithMembersAndTypes:
    case RecordType::BinaryObjectString:
    case RecordType::BinaryArray:
    case RecordType::ArraySinglePrimitive:
    case RecordType::ArraySingleObject:
    case RecordType::ArraySingleString: {
      std::int32_t id = 0;
      // The level grows at this call and nowhere else, so depth counts the objects that enclose
      // one another.
      if (!ReadObject(type, depth + 1, id)) {
        return false;
      }
      out = Reference{id};
      return true;
    }
    case RecordType::MethodCall:
    case RecordType::MethodReturn:
      return Fail(std::string("unsupported ") + RecordTypeName(type) + " record");
    case RecordType::SerializedStreamHeader:
    case RecordType::MessageEnd:
    case RecordType::BinaryLibrary:
      break;
    default:
      return Fail("unknown record type " + std::to_string(raw));
  }
  return Fail(std::string("unexpected ") + RecordTypeName(type) + " record" +
              (place == Place::Top       ? " at the top level"
               : place == Place::Element ? " in an array"
                                         : " as a member value"));
}

bool Parser::ReadObject(RecordType type, int depth, std::int32_t& id) {
  // Nesting uses the call stack, so the limit keeps deep data from exhausting it. An object at the
  // top level has depth 1, one inside its members 2.
  if (depth > Reader::kMaxDepth) {
    return Fail("objects are nested more than " + std::to_string(Reader::kMaxDepth) + " deep");
  }
  if (type == RecordType::BinaryObjectString) {
    current_ = "string object";
    StringObject string;
    if (!ReadI32(string.id) || !ReadString(string.value)) {
      return false;
    }
    id = string.id;
    // Moving the object leaves its integer id readable, so the unspecified order in which the two
    // arguments are evaluated does not matter.
    return AddObject(string.id, std::move(string));
  }
  if (type == RecordType::BinaryArray || type == RecordType::ArraySinglePrimitive ||
      type == RecordType::ArraySingleObject || type == RecordType::ArraySingleString) {
    return ReadArray(type, depth, id);
  }
  return ReadClass(type, depth, id);
}

// Reads a class object. A ClassWithId record reuses the description filed under an earlier
// object's id. The other class records bring member names, with types and a library id where their
// kind has them, and file a new description under this object's own id.
bool Parser::ReadClass(RecordType type, int depth, std::int32_t& id) {
  current_ = RecordTypeName(type);
  const std::size_t start = record_start_;
  ClassObject object;
  if (!ReadI32(object.id)) {
    return false;
  }
  if (type == RecordType::ClassWithId) {
    std::int32_t metadata_id = 0;
    if (!ReadI32(metadata_id)) {
      return false;
    }
    auto it = metadata_.find(metadata_id);
    if (it == metadata_.end()) {
      return Fail("class-with-id record refers to unknown class " + std::to_string(metadata_id));
    }
    object.info = it->second;
  } else {
    auto info = std::make_shared<ClassInfo>();
    std::int32_t count = 0;
    if (!ReadString(info->name) || !ReadCount("member count", count)) {
      return false;
    }
    info->member_names.resize(static_cast<std::size_t>(count));
    for (auto& name : info->member_names) {
      if (!ReadString(name)) {
        return false;
      }
    }
    info->has_types = type == RecordType::SystemClassWithMembersAndTypes ||
                      type == RecordType::ClassWithMembersAndTypes;
    if (info->has_types) {
      // The type bytes come first, then the extra data of those types that have any, in the same
      // order; hence two passes. For members of type Primitive, String, Primitive the stream holds
      // three type bytes and then two primitive types.
      std::vector<std::uint8_t> binary(static_cast<std::size_t>(count));
      for (auto& b : binary) {
        if (!ReadU8(b)) {
          return false;
        }
        if (b > static_cast<std::uint8_t>(BinaryType::PrimitiveArray)) {
          return Fail("invalid member type " + std::to_string(b));
        }
      }
      info->member_types.resize(binary.size());
      for (std::size_t i = 0; i < binary.size(); ++i) {
        if (!ReadAdditionalInfo(static_cast<BinaryType>(binary[i]), info->member_types[i])) {
          return false;
        }
      }
    }
    if (type == RecordType::ClassWithMembers || type == RecordType::ClassWithMembersAndTypes) {
      if (!ReadI32(info->library_id)) {
        return false;
      }
      if (graph_.libraries.count(info->library_id) == 0) {
        return Fail("class " + info->name + " refers to unknown library " +
                    std::to_string(info->library_id));
      }
    }
    // AddObject also refuses a repeated id, but not until the members have been read; by then
    // nested objects could have used the wrong description.
    if (metadata_.count(object.id) != 0) {
      return Fail("object id " + std::to_string(object.id) + " is used twice");
    }
    // Filed before the member values are read, because a nested object may reuse this class
    // through a ClassWithId record, as the next node of a linked list does.
    metadata_.emplace(object.id, info);
    object.info = std::move(info);
  }
  record_start_ = start;
  if (!ReadMemberValues(object, depth)) {
    return false;
  }
  id = object.id;
  return AddObject(object.id, std::move(object));
}

bool Parser::ReadMemberValues(ClassObject& object, int depth) {
  const ClassInfo& info = *object.info;
  const std::size_t count = info.member_names.size();
  // Each value takes at least one byte, which bounds what a class-with-id record can claim.
  if (count > Remaining()) {
    return Fail("class " + info.name + " has more members than bytes left");
  }
  object.values.resize(count);
  for (std::size_t i = 0; i < count; ++i) {
    // A member declared primitive is stored bare; read as a record, its first data byte would be
    // taken for a record type. Where the class has no declared types, the values are read as
    // records.
    if (info.has_types && info.member_types[i].binary == BinaryType::Primitive) {
      current_ = "member value";
      Primitive value;
      if (!ReadPrimitive(info.member_types[i].primitive, value)) {
        return false;
      }
      object.values[i] = std::move(value);
    } else if (!ReadValue(depth, Place::Member, object.values[i], nullptr)) {
      return false;
    }
  }
  return true;
}

// Reads the four kinds of array record. BinaryArray spells out shape, rank, lengths, lower bounds
// for the offset shapes, and element type, in that order. The single kinds have one length and a
// lower bound of 0.
bool Parser::ReadArray(RecordType type, int depth, std::int32_t& id) {
  current_ = RecordTypeName(type);
  const std::size_t start = record_start_;
  ArrayObject array;
  array.record = type;
  if (!ReadI32(array.id)) {
    return false;
  }
  std::size_t count = 0;
  if (type == RecordType::BinaryArray) {
    std::uint8_t shape = 0;
    std::int32_t rank = 0;
    if (!ReadU8(shape)) {
      return false;
    }
    if (shape > static_cast<std::uint8_t>(ArrayShape::RectangularOffset)) {
      return Fail("invalid array shape " + std::to_string(shape));
    }
    array.shape = static_cast<ArrayShape>(shape);
    if (!ReadI32(rank)) {
      return false;
    }
    if (rank < 1 || rank > 32) {
      return Fail("invalid array rank " + std::to_string(rank));
    }
    std::uint64_t total = 1;
    array.lengths.resize(static_cast<std::size_t>(rank));
    for (auto& length : array.lengths) {
      if (!ReadCount("array length", length)) {
        return false;
      }
      // Lengths 3 and 4 make 12 elements. The product is tested after each factor, so the next
      // length, below 2^31, multiplies a number no larger than the bytes left; for inputs up to
      // 2^33 bytes that fits 64 bits. A length of 0 gives an empty array, though later lengths are
      // still read.
      total *= static_cast<std::uint64_t>(length);
      if (total > Remaining()) {
        return Fail("array claims more elements than bytes left");
      }
    }
    const bool offset = array.shape == ArrayShape::SingleOffset ||
                        array.shape == ArrayShape::JaggedOffset ||
                        array.shape == ArrayShape::RectangularOffset;
    array.lower_bounds.assign(array.lengths.size(), 0);
    if (offset) {
      for (auto& bound : array.lower_bounds) {
        if (!ReadI32(bound)) {
          return false;
        }
      }
    }
    if (!ReadMemberType(array.element)) {
      return false;
    }
    count = static_cast<std::size_t>(total);
  } else {
    std::int32_t length = 0;
    if (!ReadCount("array length", length)) {
      return false;
    }
    count = static_cast<std::size_t>(length);
    array.lengths = {length};
    array.lower_bounds = {0};
    // This record names its primitive type in one more byte; for the other two the record type
    // itself settles the element type.
    if (type == RecordType::ArraySinglePrimitive) {
      array.element.binary = BinaryType::Primitive;
      if (!ReadPrimitiveType(array.element.primitive)) {
        return false;
      }
    } else {
      array.element.binary =
          type == RecordType::ArraySingleString ? BinaryType::String : BinaryType::Object;
    }
  }
  // Must come before ReadElements, which reserves memory for the full count.
  if (!TakeElements(count)) {
    return false;
  }
  record_start_ = start;
  if (!ReadElements(array, count, depth)) {
    return false;
  }
  id = array.id;
  return AddObject(array.id, std::move(array));
}

bool Parser::ReadElements(ArrayObject& array, std::size_t count, int depth) {
  array.elements.reserve(count);
  // Primitive elements lie packed without record bytes, so null runs cannot occur among them.
  if (array.element.binary == BinaryType::Primitive) {
    current_ = "array element";
    for (std::size_t i = 0; i < count; ++i) {
      Primitive value;
      if (!ReadPrimitive(array.element.primitive, value)) {
        return false;
      }
      array.elements.emplace_back(std::move(value));
    }
    return true;
  }
  // Loops on the size reached rather than on an index, since one null run may fill many places.
  while (array.elements.size() < count) {
    Value value;
    std::int32_t nulls = 0;
    if (!ReadValue(depth, Place::Element, value, &nulls)) {
      return false;
    }
    if (nulls > 0) {
      // The loop condition keeps the difference above zero. With 5 elements declared and 2 read, a
      // run of 4 exceeds the 3 places left and fails.
      if (static_cast<std::size_t>(nulls) > count - array.elements.size()) {
        return Fail("null run of " + std::to_string(nulls) + " goes past the end of the array");
      }
      array.elements.resize(array.elements.size() + static_cast<std::size_t>(nulls), Null{});
    } else {
      array.elements.push_back(std::move(value));
    }
  }
  return true;
}

// Checks a member or element value against its declared type, once every object is known.
bool Parser::Conforms(const Value& value, const MemberType& type, std::string& why) const {
  if (std::holds_alternative<Null>(value)) {
    return true;
  }
  if (const auto* primitive = std::get_if<Primitive>(&value)) {
    // An Object slot takes a primitive of any kind. A Primitive slot needs the very same type, so
    // an Int16 in an Int32 slot is refused.
    if (type.binary == BinaryType::Object ||
        (type.binary == BinaryType::Primitive && primitive->type == type.primitive)) {
      return true;
    }
    why = "a primitive where an object is expected";
    return false;
  }
  const auto& ref = std::get<Reference>(value);
  const Object* target = graph_.Find(ref.id);
  if (target == nullptr) {
    why = "a reference to missing object " + std::to_string(ref.id);
    return false;
  }
  const auto* array = std::get_if<ArrayObject>(target);
  switch (type.binary) {
    case BinaryType::Object:
      return true;
    case BinaryType::String:
      if (std::holds_alternative<StringObject>(*target)) {
        return true;
      }
      why = "object " + std::to_string(ref.id) + " where a string is expected";
      return false;
    case BinaryType::SystemClass:
    case BinaryType::Class:
      // Strings are turned away; arrays pass along with class objects, and class names are not
      // compared.
      if (!std::holds_alternative<StringObject>(*target)) {
        return true;
      }
      why = "string " + std::to_string(ref.id) + " where a class object is expected";
      return false;
    case BinaryType::ObjectArray:
      if (array != nullptr) {
        return true;
      }
      why = "object " + std::to_string(ref.id) + " where an array is expected";
      return false;
    case BinaryType::StringArray:
      if (array != nullptr && array->element.binary == BinaryType::String) {
        return true;
      }
      why = "object " + std::to_string(ref.id) + " where a string array is expected";
      return false;
    case BinaryType::PrimitiveArray:
      if (array != nullptr && array->element.binary == BinaryType::Primitive &&
          array->element.primitive == type.primitive) {
        return true;
      }
      why = "object " + std::to_string(ref.id) + " where an array of " +
            PrimitiveTypeName(type.primitive) + " is expected";
      return false;
    case BinaryType::Primitive:
      break;
  }
  why = "a reference where a primitive is expected";
  return false;
}

// Runs after the message end, since references and the library ids of declared types may name
// things that come later in the stream. It sets the error directly, naming object and member, as
// there is no current record to give an offset for.
bool Parser::Validate() {
  static const MemberType kAnything{};
  std::string why;
  auto check_type = [&](const MemberType& type) {
    if (type.binary == BinaryType::Class && graph_.libraries.count(type.library_id) == 0) {
      why = "a type from unknown library " + std::to_string(type.library_id);
      return false;
    }
    return true;
  };
  for (const auto& [id, object] : graph_.objects) {
    const std::string where = "object " + std::to_string(id);
    if (const auto* cls = std::get_if<ClassObject>(&object)) {
      const ClassInfo& info = *cls->info;
      for (std::size_t i = 0; i < cls->values.size(); ++i) {
        // ReadClass and ReadMemberValues size names, types and values from the same count, so the
        // index is in range for all three.
        const MemberType& type = info.has_types ? info.member_types[i] : kAnything;
        if (!check_type(type) || !Conforms(cls->values[i], type, why)) {
          error_ = where + " (" + info.name + "), member " + info.member_names[i] + ": " + why;
          return false;
        }
      }
    } else if (const auto* array = std::get_if<ArrayObject>(&object)) {
      if (!check_type(array->element)) {
        error_ = where + " (array): " + why;
        return false;
      }
      for (std::size_t i = 0; i < array->elements.size(); ++i) {
        if (!Conforms(array->elements[i], array->element, why)) {
          error_ = where + " (array), element " + std::to_string(i) + ": " + why;
          return false;
        }
      }
    }
  }
  // The header names the root before any object is read, so its presence cannot be tested earlier.
  // It need not be a class; Graph::Root gives null for other kinds.
  if (graph_.Find(graph_.root_id) == nullptr) {
    error_ = "the root object " + std::to_string(graph_.root_id) + " is missing";
    return false;
  }
  return true;
}

bool Parser::Run() {
  current_ = "stream header";
  std::uint8_t raw = 0;
  if (bytes_.empty()) {
    return Fail("the data is empty");
  }
  // The result can be ignored because the data is known not to be empty; the read after the
  // Remaining test in the loop relies on the same.
  ReadU8(raw);
  if (raw != static_cast<std::uint8_t>(RecordType::SerializedStreamHeader)) {
    return Fail("the data does not start with a stream header");
  }
  std::int32_t header_id = 0;
  std::int32_t major = 0;
  std::int32_t minor = 0;
  // The root id goes straight into the graph; the header id is read to step over its bytes and is
  // not used again.
  if (!ReadI32(graph_.root_id) || !ReadI32(header_id) || !ReadI32(major) || !ReadI32(minor)) {
    return false;
  }
  if (major != 1 || minor != 0) {
    return Fail("unsupported format version " + std::to_string(major) + "." +
                std::to_string(minor));
  }
  for (;;) {
    record_start_ = pos_;
    current_ = "record";
    if (Remaining() == 0) {
      return Fail("the data ends before the message end");
    }
    ReadU8(raw);
    const auto type = static_cast<RecordType>(raw);
    if (type == RecordType::MessageEnd) {
      break;
    }
    if (type == RecordType::BinaryLibrary) {
      if (!ReadLibrary()) {
        return false;
      }
      continue;
    }
    // Any other record is read the way a value is, which also rejects the ones that make no
    // sense on their own (references, nulls, primitives).
    pos_ = record_start_;
    // Objects are already in the graph when ReadValue returns, so the reference it hands back is
    // dropped.
    Value ignored;
    if (!ReadValue(0, Place::Top, ignored, nullptr)) {
      return false;
    }
  }
  if (pos_ != bytes_.size()) {
    // Makes the error point at the first extra byte instead of at the message end.
    record_start_ = pos_;
    return Fail(std::to_string(bytes_.size() - pos_) + " unexpected bytes after the message end");
  }
  return Validate();
}

}  // namespace

// Replaces whatever the output held. The parser fills it in place, so on failure it is emptied
// again and no half-read graph remains, while error gets the message. On success error is cleared.
bool Reader::Read(std::span<const std::uint8_t> bytes, Graph& out, std::string& error) {
  out = Graph{};
  Parser parser(bytes, out);
  if (!parser.Run()) {
    error = parser.error();
    out = Graph{};
    return false;
  }
  error.clear();
  return true;
}

}  // namespace kavo::nrbf
