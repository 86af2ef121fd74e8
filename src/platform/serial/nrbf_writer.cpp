/*
 * Collects typed members in memory and turns them into a byte stream on request. The Add methods
 * only append to the member list; Finish checks the array sizes, then drives a local Stream that
 * appends bytes, hands out ids and remembers the string values already written. Ids follow the
 * order in which objects are first met, so moving a step that takes an id renumbers what comes
 * after it. Array contents are held back until the class record is complete.
 */
#include "platform/serial/nrbf_writer.h"

#include <limits>
#include <string_view>
#include <unordered_map>
#include <utility>

namespace kavo::nrbf {

namespace {

// Lengths and counts are stored as signed 32-bit integers, so 2147483647 is the largest; staying
// within it keeps the casts in Finish from turning negative.
constexpr std::size_t kMaxLength =
    static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max());

// The bytes of a stream under construction, with the string table and the id counter the
// writer needs to number objects in the order it meets them.
class Stream {
 public:
  explicit Stream(std::vector<std::uint8_t>& out) : out_(out) {}

  void Byte(std::uint8_t value) { out_.push_back(value); }
  void Record(RecordType type) { Byte(static_cast<std::uint8_t>(type)); }
  void Int32(std::int32_t value) {
    // Shifting the unsigned form gives the low byte first on any host: 258 becomes 02 01 00 00 and
    // -1 becomes FF FF FF FF.
    const auto bits = static_cast<std::uint32_t>(value);
    for (int i = 0; i < 4; ++i) {
      Byte(static_cast<std::uint8_t>(bits >> (8 * i)));
    }
  }
  bool String(std::string_view text) {
    // The failure is sticky: the callers ignore the result, and Finish looks at the flag once at
    // the end.
    if (text.size() > kMaxLength) {
      too_long_ = true;
      return false;
    }
    // The length goes out seven bits at a time, low group first, with the high bit set while more
    // follow. 300 gives AC 02; an empty text still gives one 00 byte because the loop tests last.
    auto length = static_cast<std::uint32_t>(text.size());
    do {
      std::uint8_t byte = length & 0x7F;
      length >>= 7;
      if (length != 0) {
        byte |= 0x80;
      }
      Byte(byte);
    } while (length != 0);
    out_.insert(out_.end(), text.begin(), text.end());
    return true;
  }
  std::int32_t NextId() { return next_id_++; }

  // A string value: a new string object, or a reference to the same text written before.
  void StringValue(const std::string& text) {
    auto it = strings_.find(text);
    if (it != strings_.end()) {
      Record(RecordType::MemberReference);
      Int32(it->second);
      return;
    }
    // An id is taken only for new text, so a repeat uses up no number.
    const std::int32_t id = NextId();
    strings_.emplace(text, id);
    Record(RecordType::BinaryObjectString);
    Int32(id);
    String(text);
  }

  bool too_long() const { return too_long_; }

 private:
  std::vector<std::uint8_t>& out_;
  std::unordered_map<std::string, std::int32_t> strings_;
  std::int32_t next_id_ = 1;
  bool too_long_ = false;
};

}  // namespace

Writer::Writer(std::string class_name, std::string library_name)
    : class_name_(std::move(class_name)), library_name_(std::move(library_name)) {}

void Writer::AddInt32(std::string name, std::int32_t value) {
  // The type tag and the filled value must agree, since Finish chooses what to write by the tag.
  Member m{std::move(name), {BinaryType::Primitive, PrimitiveType::Int32, {}, 0}, {}, {}, {}, {}};
  m.primitive = Primitive::Int32(value);
  members_.push_back(std::move(m));
}

void Writer::AddBoolean(std::string name, bool value) {
  Member m{std::move(name), {BinaryType::Primitive, PrimitiveType::Boolean, {}, 0}, {}, {}, {}, {}};
  m.primitive = Primitive::Boolean(value);
  members_.push_back(std::move(m));
}

// No value becomes a null record, while an empty string becomes a string object of length 0.
void Writer::AddString(std::string name, const std::optional<std::string>& value) {
  Member m{std::move(name), {BinaryType::String, PrimitiveType::Null, {}, 0}, {}, {}, {}, {}};
  m.string = value;
  members_.push_back(std::move(m));
}

void Writer::AddBooleanArray(std::string name, const std::optional<std::vector<bool>>& value) {
  Member m{
      std::move(name), {BinaryType::PrimitiveArray, PrimitiveType::Boolean, {}, 0}, {}, {}, {}, {}};
  m.booleans = value;
  members_.push_back(std::move(m));
}

void Writer::AddStringArray(std::string name,
                            const std::optional<std::vector<std::string>>& value) {
  Member m{std::move(name), {BinaryType::StringArray, PrimitiveType::Null, {}, 0}, {}, {}, {}, {}};
  m.strings = value;
  members_.push_back(std::move(m));
}

bool Writer::Finish(std::vector<std::uint8_t>& out, std::string& error) const {
  out.clear();
  for (const Member& m : members_) {
    if ((m.booleans && m.booleans->size() > kMaxLength) ||
        (m.strings && m.strings->size() > kMaxLength) || members_.size() > kMaxLength) {
      error = "member " + m.name + " holds more elements than the format allows";
      return false;
    }
  }
  Stream s(out);
  // The root gets 1 and the library 2, so strings and arrays start at 3.
  const std::int32_t root_id = s.NextId();
  s.Record(RecordType::SerializedStreamHeader);
  s.Int32(root_id);
  s.Int32(-1);  // header id
  s.Int32(1);   // major version
  s.Int32(0);   // minor version

  const std::int32_t library_id = s.NextId();
  s.Record(RecordType::BinaryLibrary);
  s.Int32(library_id);
  s.String(library_name_);

  s.Record(RecordType::ClassWithMembersAndTypes);
  s.Int32(root_id);
  s.String(class_name_);
  s.Int32(static_cast<std::int32_t>(members_.size()));
  for (const Member& m : members_) {
    s.String(m.name);
  }
  for (const Member& m : members_) {
    s.Byte(static_cast<std::uint8_t>(m.type.binary));
  }
  // Only the two primitive kinds carry this extra byte; String and StringArray members add
  // nothing, so this list can be shorter than the member list.
  for (const Member& m : members_) {
    if (m.type.binary == BinaryType::Primitive || m.type.binary == BinaryType::PrimitiveArray) {
      s.Byte(static_cast<std::uint8_t>(m.type.primitive));
    }
  }
  s.Int32(library_id);

  // Member values. Arrays get their id when they are first referred to and are written after
  // the class record, in that order.
  std::vector<std::pair<std::int32_t, const Member*>> arrays;
  for (const Member& m : members_) {
    switch (m.type.binary) {
      case BinaryType::Primitive:
        // Primitive values go out bare, without a record byte, because their type has already been
        // declared above.
        if (m.type.primitive == PrimitiveType::Boolean) {
          s.Byte(m.primitive.AsBoolean() ? 1 : 0);
        } else {
          s.Int32(m.primitive.AsInt32());
        }
        break;
      case BinaryType::String:
        if (m.string) {
          s.StringValue(*m.string);
        } else {
          s.Record(RecordType::ObjectNull);
        }
        break;
      default:
        if (m.booleans || m.strings) {
          // Taking the id here, not when the array is written, numbers it before later strings: a
          // leading array member gets 3 and a new string after it 4, though the array's bytes come
          // last.
          const std::int32_t id = s.NextId();
          s.Record(RecordType::MemberReference);
          s.Int32(id);
          arrays.emplace_back(id, &m);
        } else {
          s.Record(RecordType::ObjectNull);
        }
        break;
    }
  }

  for (const auto& [id, m] : arrays) {
    if (m->booleans) {
      s.Record(RecordType::ArraySinglePrimitive);
      s.Int32(id);
      s.Int32(static_cast<std::int32_t>(m->booleans->size()));
      s.Byte(static_cast<std::uint8_t>(PrimitiveType::Boolean));
      for (bool b : *m->booleans) {
        s.Byte(b ? 1 : 0);
      }
    } else {
      s.Record(RecordType::ArraySingleString);
      s.Int32(id);
      s.Int32(static_cast<std::int32_t>(m->strings->size()));
      // Elements share the string table with the members, so a text already written as a member
      // value or an earlier element becomes a reference.
      for (const std::string& text : *m->strings) {
        s.StringValue(text);
      }
    }
  }
  s.Record(RecordType::MessageEnd);

  // By now the stream lacks the text that was too long, so the partial bytes are dropped.
  if (s.too_long()) {
    out.clear();
    error = "a string is longer than the format allows";
    return false;
  }
  error.clear();
  return true;
}

}  // namespace kavo::nrbf
