/*
 * Feeds hand-built byte streams to Reader::Read and checks either the graph that comes back or a
 * fragment of the error text. EveryRecordKind supplies one large valid stream, which is read whole
 * in one test and cut at each shorter length in another. Root and Stream wrap small fragments in
 * the records a stream needs, so that a malformed case spells out little more than its fault. Root
 * closes the stream itself, while Stream leaves the end record to its caller. The last part of the
 * cycle test and the corpus replay go through Saving::Decode instead of the bare reader.
 */
#include "platform/serial/nrbf_reader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/serial/nrbf_bytes.h"
#include "platform/serial/test_support.h"
#include "profile/saving.h"

namespace kavo::nrbf {
namespace {

using testing::Bytes;

// A failed read is recorded but does not stop the test, since a fatal gtest assertion cannot be
// used in a function that returns a value. The caller then goes on with whatever graph the reader
// left, so later checks may fail as well.
Graph ReadOrDie(const std::vector<std::uint8_t>& bytes) {
  Graph graph;
  std::string error;
  EXPECT_TRUE(Reader::Read(bytes, graph, error)) << error;
  return graph;
}

// Looks an object up by id and unwraps the expected alternative. The result refers into the graph,
// so the graph must outlive it; a temporary graph would leave it dangling.
template <typename T>
const T& As(const Graph& graph, std::int32_t id) {
  const Object* object = graph.Find(id);
  // The function returns a reference, so the failure path needs an object that outlives the call.
  // A static default-built T serves for that, which means T must be default constructible. The
  // failure is not fatal, and the caller continues with this empty object.
  static const T kNone{};
  if (object == nullptr || !std::holds_alternative<T>(*object)) {
    ADD_FAILURE() << "object " << id << " is missing or of another kind";
    return kNone;
  }
  return std::get<T>(*object);
}

// A value that holds no primitive becomes a Null primitive with zero bits and empty text.
// Comparisons against a real value then fail in the ordinary way, with no null pointer for the
// caller to handle.
Primitive PrimitiveOf(const Value& value) {
  const auto* p = std::get_if<Primitive>(&value);
  return p == nullptr ? Primitive{PrimitiveType::Null, 0, {}} : *p;
}

// One stream that holds every data record kind of the format at least once.
std::vector<std::uint8_t> EveryRecordKind() {
  Bytes b;
  b.header(1).library(2, "Game.Lib");
  // The 10 is the member count and must equal the number of names in the loop below. The names,
  // the kind bytes and the values all run in this same order, so adding a member means a change in
  // all three places.
  b.u8(5).i32(1).str("Root").i32(10);  // class with members and types
  for (const char* name :
       {"count", "name", "boxed", "point", "again", "sys", "objects", "grid", "names", "more"}) {
    b.str(name);
  }
  // One byte for each of the ten names. Only the kinds 0, 3 and 4 bring extra information, which
  // follows after all the kind bytes and again in member order: count, then point, then again. The
  // other members add nothing there.
  b.u8(0).u8(1).u8(2).u8(3).u8(4).u8(2).u8(5).u8(2).u8(6).u8(6);  // member kinds
  b.u8(8);                                                        // count: Int32
  b.str("System.Version");                                        // point: system class
  b.str("Boxed").i32(2);                                          // again: class of library 2
  b.i32(2);                                                       // library of Root
  // From here on the member values follow in the order of the names. Records such as the string
  // and the classes stand in place as the value itself, each with its own object id.
  b.i32(7);                                                       // count
  b.u8(6).i32(3).str("root");                                     // name: string object
  // boxed: class with members (no types), its value a typed primitive Double 1.5.
  b.u8(3).i32(10).str("Boxed").i32(1).str("v").i32(2).u8(8).u8(6).fixed(0x3FF8000000000000, 8);
  // point: system class with members and types, Int16 and Char members.
  b.u8(4).i32(11).str("System.Version").i32(2).str("x").str("y").u8(0).u8(0).u8(7).u8(3);
  // The Int16 is two bytes, low byte first. The Char has no length in front: it is the bare UTF-8
  // sequence, here two bytes, so its width has to come from the lead byte.
  b.i16(-2).u8(0xC3).u8(0xA9);
  // again: class-with-id sharing Boxed's members; its value a typed Int64.
  b.u8(1).i32(12).i32(10).u8(8).u8(9).i64(-7);
  // sys: system class with members (no types); a typed Decimal.
  b.u8(2).i32(13).str("System.Thing").i32(1).str("d").u8(8).u8(5).str("12.5");
  // Objects 20, 21, 22 and 26 are defined only after Root is complete, so these references cannot
  // be resolved at the point where they are read.
  b.u8(9).i32(20);  // objects, grid, names, more: forward references
  b.u8(9).i32(21);
  b.u8(9).i32(22);
  b.u8(9).i32(26);
  // Object array: a null, both kinds of null runs, a reference, a typed UInt16, and a class
  // of a library announced in the middle of the array.
  b.u8(16).i32(20).i32(8);
  // The single null and two runs of 2 fill elements 0 to 4, the reference is element 5, the UInt16
  // element 6 and the class element 7, which makes the 8 declared. The library record in between
  // takes no element slot.
  b.u8(10).u8(13).u8(2).u8(14).i32(2).u8(9).i32(3).u8(8).u8(14).fixed(0xFFFF, 2);
  b.library(30, "Other.Lib").u8(5).i32(24).str("Leaf").i32(0).i32(30);
  // General array: 2x2 Int32 with lower bounds 1 and 0.
  b.u8(7).i32(21).u8(5).i32(2).i32(2).i32(2).i32(1).i32(0).u8(0).u8(8);
  // The lengths 2 and 2 call for 2 * 2 = 4 values; the lower bounds 1 and 0 do not change that
  // number. The values are bare Int32s because the element type was given once in the array
  // record.
  b.i32(1).i32(2).i32(3).i32(4);
  // String array: a string and a reference to it.
  b.u8(17).i32(22).i32(2).u8(6).i32(25).str("a").u8(9).i32(25);
  // General single-dimension string array with a null.
  b.u8(7).i32(26).u8(0).i32(1).i32(1).u8(1).u8(10);
  // A primitive array of bytes, not referenced by anything.
  b.u8(15).i32(23).i32(3).u8(2).u8(1).u8(2).u8(0xFF);
  b.end();
  return b.data;
}

// Starts at the root and follows its members by name, so values stored in place and values reached
// by forward reference go through the same lookups. Each class or array pointer is asserted
// non-null before its fields are used.
TEST(NrbfReaderTest, ReadsEveryRecordKind) {
  const Graph g = ReadOrDie(EveryRecordKind());
  EXPECT_EQ(g.libraries.at(2), "Game.Lib");
  EXPECT_EQ(g.libraries.at(30), "Other.Lib");

  const ClassObject* root = g.Root();
  ASSERT_NE(root, nullptr);
  EXPECT_EQ(root->info->name, "Root");
  EXPECT_EQ(root->info->library_id, 2);
  // Index 3 is point, the fourth name; member types keep the order of the names.
  EXPECT_EQ(root->info->member_types[3].class_name, "System.Version");
  EXPECT_EQ(PrimitiveOf(*root->Member("count")).AsInt32(), 7);
  EXPECT_EQ(g.StringAt(*root->Member("name"))->value, "root");

  const ClassObject* boxed = g.ClassAt(*root->Member("boxed"));
  ASSERT_NE(boxed, nullptr);
  EXPECT_FALSE(boxed->info->has_types);
  // Floating-point values are kept as their raw IEEE bits: 0x3FF8000000000000 is the double 1.5.
  EXPECT_EQ(PrimitiveOf(boxed->values[0]).bits, 0x3FF8000000000000u);

  const ClassObject* point = g.ClassAt(*root->Member("point"));
  ASSERT_NE(point, nullptr);
  // The stream gives no library id for a system class; the graph reports 0 for it.
  EXPECT_EQ(point->info->library_id, 0);
  // Signed values are widened with their sign to the 64 bits of the field. The two bytes of -2
  // become 0xFFFFFFFFFFFFFFFE, which the cast turns back into -2.
  EXPECT_EQ(static_cast<std::int64_t>(PrimitiveOf(point->values[0]).bits), -2);
  EXPECT_EQ(PrimitiveOf(point->values[1]).text, "\xC3\xA9");

  const ClassObject* again = g.ClassAt(*root->Member("again"));
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->info, boxed->info);  // shares the metadata
  EXPECT_EQ(static_cast<std::int64_t>(PrimitiveOf(again->values[0]).bits), -7);

  const ClassObject* sys = g.ClassAt(*root->Member("sys"));
  ASSERT_NE(sys, nullptr);
  EXPECT_EQ(PrimitiveOf(sys->values[0]).type, PrimitiveType::Decimal);
  EXPECT_EQ(PrimitiveOf(sys->values[0]).text, "12.5");

  const ArrayObject* objects = g.ArrayAt(*root->Member("objects"));
  ASSERT_NE(objects, nullptr);
  ASSERT_EQ(objects->elements.size(), 8u);
  // Null runs are expanded, so each null has its own element: 1 + 2 + 2 = 5 of them.
  for (int i = 0; i < 5; ++i) {
    EXPECT_TRUE(std::holds_alternative<Null>(objects->elements[i])) << i;
  }
  EXPECT_EQ(g.StringAt(objects->elements[5])->value, "root");
  // An unsigned value is widened with zeros: 0xFFFF stays 65535 and does not turn into -1.
  EXPECT_EQ(PrimitiveOf(objects->elements[6]).bits, 0xFFFFu);
  const ClassObject* leaf = g.ClassAt(objects->elements[7]);
  ASSERT_NE(leaf, nullptr);
  EXPECT_EQ(leaf->info->library_id, 30);

  const ArrayObject* grid = g.ArrayAt(*root->Member("grid"));
  ASSERT_NE(grid, nullptr);
  EXPECT_EQ(grid->shape, ArrayShape::RectangularOffset);
  EXPECT_EQ(grid->lengths, (std::vector<std::int32_t>{2, 2}));
  EXPECT_EQ(grid->lower_bounds, (std::vector<std::int32_t>{1, 0}));
  EXPECT_FALSE(grid->IsSingleDimension());
  // The elements of a rectangular array lie in one flat list in stream order, so the last of the
  // 2x2 values is at index 3.
  EXPECT_EQ(PrimitiveOf(grid->elements[3]).AsInt32(), 4);

  const ArrayObject* names = g.ArrayAt(*root->Member("names"));
  ASSERT_NE(names, nullptr);
  EXPECT_EQ(g.StringAt(names->elements[1])->value, "a");
  const ArrayObject* more = g.ArrayAt(*root->Member("more"));
  ASSERT_NE(more, nullptr);
  EXPECT_EQ(more->element.binary, BinaryType::String);
  EXPECT_TRUE(more->IsSingleDimension());

  // No member refers to this array, so it is looked up by its id. An unreferenced object is kept
  // in the graph and is not an error.
  const ArrayObject& bytes = As<ArrayObject>(g, 23);
  EXPECT_EQ(bytes.element.primitive, PrimitiveType::Byte);
  EXPECT_EQ(PrimitiveOf(bytes.elements[2]).bits, 0xFFu);
}

// Each case expects its value in one field and nothing in the other: Char and Decimal fill text
// and leave bits at 0, while the rest fill bits and leave text empty. Signed types expect sign
// extension, so the SByte byte 0xFE gives -2 as 64 bits, whereas the UInt16 0xFFFE stays 65534.
TEST(NrbfReaderTest, ReadsEveryPrimitiveKind) {
  struct Case {
    PrimitiveType type;
    Bytes encoded;
    std::uint64_t bits;
    std::string text;
  };
  const Case cases[] = {
      {PrimitiveType::Boolean, Bytes().u8(1), 1, ""},
      {PrimitiveType::Byte, Bytes().u8(200), 200, ""},
      {PrimitiveType::SByte, Bytes().u8(0xFE), static_cast<std::uint64_t>(-2), ""},
      {PrimitiveType::Char, Bytes().u8('K'), 0, "K"},
      {PrimitiveType::Char, Bytes().u8(0xF0).u8(0x9F).u8(0xA7).u8(0xB1), 0, "\xF0\x9F\xA7\xB1"},
      {PrimitiveType::Decimal, Bytes().str("-0.25"), 0, "-0.25"},
      {PrimitiveType::Double, Bytes().fixed(0xC000000000000000, 8), 0xC000000000000000, ""},
      {PrimitiveType::Single, Bytes().fixed(0x3F800000, 4), 0x3F800000, ""},
      {PrimitiveType::Int16, Bytes().i16(-300), static_cast<std::uint64_t>(-300), ""},
      {PrimitiveType::Int32, Bytes().i32(-5), static_cast<std::uint64_t>(-5), ""},
      {PrimitiveType::Int64, Bytes().i64(-9), static_cast<std::uint64_t>(-9), ""},
      {PrimitiveType::UInt16, Bytes().fixed(0xFFFE, 2), 0xFFFE, ""},
      {PrimitiveType::UInt32, Bytes().fixed(0xFFFFFFFE, 4), 0xFFFFFFFE, ""},
      {PrimitiveType::UInt64, Bytes().fixed(~0ull, 8), ~0ull, ""},
      {PrimitiveType::TimeSpan, Bytes().i64(600000000), 600000000, ""},
      {PrimitiveType::DateTime, Bytes().fixed(0x48D0000000000001, 8), 0x48D0000000000001, ""},
  };
  for (const Case& c : cases) {
    Bytes b;
    // A one-element object array carries the value as a typed primitive, so the same frame fits
    // each type. The enum value is written straight out as the type byte, which ties the numbers
    // of PrimitiveType to those of the format.
    b.header(1).u8(16).i32(1).i32(1).u8(8).u8(static_cast<std::uint8_t>(c.type));
    b.data.insert(b.data.end(), c.encoded.data.begin(), c.encoded.data.end());
    b.end();
    const Graph g = ReadOrDie(b.data);
    // If the array is missing, As returns an empty one and at(0) throws, which gtest reports as a
    // failure, where plain indexing would be undefined behaviour.
    const Primitive p = PrimitiveOf(As<ArrayObject>(g, 1).elements.at(0));
    EXPECT_EQ(p.type, c.type) << PrimitiveTypeName(c.type);
    EXPECT_EQ(p.bits, c.bits) << PrimitiveTypeName(c.type);
    EXPECT_EQ(p.text, c.text) << PrimitiveTypeName(c.type);
  }
}

// A root class "R" of library 2 with the given member kind bytes (and extra type information)
// and values, followed by `after`.
std::vector<std::uint8_t> Root(const std::vector<std::string>& names, const Bytes& types,
                               const Bytes& values, const Bytes& after = {}) {
  Bytes b;
  b.header(1).library(2, "L");
  b.u8(5).i32(1).str("R").i32(static_cast<std::int32_t>(names.size()));
  for (const auto& n : names) {
    b.str(n);
  }
  // Must hold one kind byte for each name and then the extra information. With a byte too few or
  // too many, the reader would take the library id below from the wrong position.
  b.data.insert(b.data.end(), types.data.begin(), types.data.end());
  b.i32(2);
  b.data.insert(b.data.end(), values.data.begin(), values.data.end());
  // These records stand at the top level behind the finished root, which is the place for arrays
  // and other objects that a member refers to. The end record is added here, so callers must not
  // add their own.
  b.data.insert(b.data.end(), after.data.begin(), after.data.end());
  b.end();
  return b.data;
}

// Puts a header with root id 1 in front of the records and appends nothing. Callers add the end
// record themselves, and the case for a missing message end relies on that.
std::vector<std::uint8_t> Stream(const Bytes& records) {
  Bytes b;
  b.header(1);
  b.data.insert(b.data.end(), records.data.begin(), records.data.end());
  return b.data;
}

TEST(NrbfReaderTest, RefusesMalformedStreamsWithAClearMessage) {
  const Bytes string1 = Bytes().u8(6).i32(1).str("s");
  struct Case {
    const char* name;
    std::vector<std::uint8_t> bytes;
    const char* error;
  };
  // Several streams stop without an end record, so the expected message must be reported ahead of
  // the one for the missing end. The oversized counts are refused from the numbers alone: a 3x3
  // array claims nine elements with a single byte left. In the length prefix FF FF FF FF 08, four
  // groups give 2^28 - 1 and the fifth adds 8 * 2^28, for 2415919103, which is above 2^31 - 1.
  const Case cases[] = {
      {"empty", {}, "the data is empty"},
      {"no header", {11}, "does not start with a stream header"},
      {"other version", Bytes().u8(0).i32(1).i32(-1).i32(2).i32(0).end().data,
       "unsupported format version 2.0"},
      {"unknown record type", Stream(Bytes().u8(0x33)), "unknown record type 51"},
      {"remote call", Stream(Bytes().u8(21)), "unsupported method call record"},
      {"no message end", Stream(string1), "ends before the message end"},
      {"bytes after the end", Stream(Bytes(string1).end().u8(0)), "1 unexpected bytes after"},
      {"reference at the top level", Stream(Bytes().u8(9).i32(1).end()),
       "unexpected member reference record at the top level"},
      {"null at the top level", Stream(Bytes().u8(10).end()), "unexpected null object record"},
      {"header twice", Stream(Bytes().header().end()), "unexpected stream header record"},
      {"negative member count", Stream(Bytes().library(2, "L").u8(5).i32(1).str("R").i32(-1)),
       "negative member count -1"},
      {"oversized member count",
       Stream(Bytes().library(2, "L").u8(5).i32(1).str("R").i32(1000000).end()),
       "member count 1000000 is more than the"},
      {"negative array length", Stream(Bytes().u8(15).i32(1).i32(-3).u8(8).end()),
       "negative array length -3"},
      {"array longer than the data", Stream(Bytes().u8(15).i32(1).i32(50).u8(1).end()),
       "array length 50 is more than the"},
      {"general array longer than the data",
       Stream(Bytes().u8(7).i32(1).u8(2).i32(2).i32(3).i32(3).u8(0).u8(8).end()),
       "array claims more elements than bytes left"},
      {"string longer than the data", Stream(Bytes().u8(6).i32(1).u8(20).raw("abc").end()),
       "string length 20 is more than the"},
      {"length prefix of six bytes",
       Stream(Bytes().u8(6).i32(1).u8(0x80).u8(0x80).u8(0x80).u8(0x80).u8(0x80).u8(0x01).end()),
       "string length prefix is longer than five bytes"},
      {"length prefix over 2^31-1",
       Stream(Bytes().u8(6).i32(1).u8(0xFF).u8(0xFF).u8(0xFF).u8(0xFF).u8(0x08).end()),
       "string length prefix is longer than five bytes or exceeds"},
      {"reference to a missing object", Root({"a"}, Bytes().u8(2), Bytes().u8(9).i32(99)),
       "member a: a reference to missing object 99"},
      {"object id used twice", Root({"a"}, Bytes().u8(1), Bytes().u8(6).i32(1).str("x")),
       "object id 1 is used twice"},
      {"object id 0", Stream(Bytes().u8(6).i32(0).str("x").end()), "object id 0 is not allowed"},
      {"library id used twice", Stream(Bytes().library(2, "A").library(2, "B").end()),
       "library id 2 is used twice"},
      {"class of an unknown library", Stream(Bytes().u8(5).i32(1).str("R").i32(0).i32(7).end()),
       "class R refers to unknown library 7"},
      {"member type of an unknown library",
       Root({"a"}, Bytes().u8(4).str("T").i32(9), Bytes().u8(10)), "a type from unknown library 9"},
      {"class-with-id of unknown metadata", Stream(Bytes().u8(1).i32(1).i32(5).end()),
       "refers to unknown class 5"},
      {"null run as a member", Root({"a"}, Bytes().u8(2), Bytes().u8(13).u8(1)),
       "unexpected null run (short) record as a member value"},
      {"null run past the end of an array", Stream(Bytes().u8(16).i32(1).i32(2).u8(13).u8(3).end()),
       "null run of 3 goes past the end of the array"},
      {"empty null run", Stream(Bytes().u8(16).i32(1).i32(2).u8(14).i32(0).end()),
       "null run of 0 elements"},
      {"Null as an element kind", Stream(Bytes().u8(15).i32(1).i32(1).u8(17).u8(0).end()),
       "invalid primitive type 17"},
      {"String as a primitive kind", Root({"a"}, Bytes().u8(0).u8(18), Bytes().u8(0)),
       "invalid primitive type 18"},
      {"unused primitive kind 4", Stream(Bytes().u8(16).i32(1).i32(1).u8(8).u8(4).end()),
       "invalid primitive type 4"},
      {"invalid member kind", Root({"a"}, Bytes().u8(8), Bytes().u8(10)), "invalid member type 8"},
      {"invalid array shape", Stream(Bytes().u8(7).i32(1).u8(6).i32(1).i32(0).u8(2).end()),
       "invalid array shape 6"},
      {"array rank 0", Stream(Bytes().u8(7).i32(1).u8(0).i32(0).u8(2).end()),
       "invalid array rank 0"},
      {"invalid UTF-8 in a Char", Stream(Bytes().u8(16).i32(1).i32(1).u8(8).u8(3).u8(0xFF).end()),
       "invalid UTF-8 lead byte"},
      {"string array holding a primitive",
       Stream(Bytes().u8(17).i32(1).i32(1).u8(8).u8(8).i32(1).end()),
       "element 0: a primitive where an object is expected"},
      {"string array holding an array",
       Stream(Bytes().u8(17).i32(1).i32(1).u8(9).i32(2).u8(15).i32(2).i32(0).u8(1).end()),
       "element 0: object 2 where a string is expected"},
      {"Boolean-array member holding Int32s",
       Root({"a"}, Bytes().u8(7).u8(1), Bytes().u8(9).i32(3),
            Bytes().u8(15).i32(3).i32(1).u8(8).i32(1)),
       "where an array of Boolean is expected"},
      {"string member holding a class", Root({"a"}, Bytes().u8(1), Bytes().u8(9).i32(1)),
       "object 1 where a string is expected"},
      {"missing root", Bytes().header(5).u8(6).i32(1).str("s").end().data,
       "the root object 5 is missing"},
  };
  for (const Case& c : cases) {
    Graph graph;
    std::string error;
    EXPECT_FALSE(Reader::Read(c.bytes, graph, error)) << c.name;
    // The expected text is only searched for within the message, so wording around it may change
    // without breaking the case.
    EXPECT_NE(error.find(c.error), std::string::npos) << c.name << ": " << error;
    // A refused stream leaves no partial graph behind. The missing-root case shows this best,
    // because its string object is read in full before the fault is found.
    EXPECT_TRUE(graph.objects.empty()) << c.name;
  }
}

TEST(NrbfReaderTest, BoundsNestingDepth) {
  auto nested = [](int levels) {
    Bytes b;
    b.header(1).library(2, "L");
    for (int i = 1; i <= levels; ++i) {
      // Each class has one member, and its value is the next class record in place, so every turn
      // of the loop opens one more level. The ids differ because an id may be used only once.
      b.u8(3).i32(i).str("Node").i32(1).str("child").i32(2);
    }
    // One null is enough: it fills the innermost member, and all the outer ones already hold a
    // class.
    b.u8(10).end();
    return b.data;
  };
  Graph graph;
  std::string error;
  // The limit itself is still accepted and one level more is refused, which pins the boundary from
  // both sides. The 100000 levels below would exhaust the call stack of a reader that recursed
  // without checking its depth.
  EXPECT_TRUE(Reader::Read(nested(Reader::kMaxDepth), graph, error)) << error;
  EXPECT_FALSE(Reader::Read(nested(Reader::kMaxDepth + 1), graph, error));
  EXPECT_NE(error.find("nested more than 64 deep"), std::string::npos) << error;
  EXPECT_FALSE(Reader::Read(nested(100000), graph, error));
}

TEST(NrbfReaderTest, ArraysMayNotClaimMoreElementsThanTheDataHolds) {
  // Runs of nulls could make a few bytes stand for millions of elements; every array is kept
  // whole in memory, so all of them together are held to the size of the input.
  Bytes records;
  for (int i = 1; i <= 100; ++i) {
    // Each array costs 14 bytes, 9 for the array record and 5 for the null run, yet stands for
    // 1000 elements.
    records.u8(16).i32(i).i32(1000).u8(14).i32(1000);
  }
  const auto bytes = Stream(records.end());
  // The stream is 17 + 100 * 14 + 1 = 1418 bytes, so the first array of 1000 fits the limit on its
  // own and the second brings the total to 2000. Without this check, a shorter stream could be
  // refused for a single array and leave the total untested.
  ASSERT_GT(bytes.size(), 1000u);
  Graph graph;
  std::string error;
  EXPECT_FALSE(Reader::Read(bytes, graph, error));
  EXPECT_NE(error.find("arrays claim more elements than the data can hold"), std::string::npos)
      << error;
}

TEST(NrbfReaderTest, CyclesAreJustReferences) {
  // A class whose member is itself, and an array that holds itself: read as they are, nothing
  // walks them.
  const Graph g =
      ReadOrDie(Root({"self", "list"}, Bytes().u8(2).u8(5), Bytes().u8(9).i32(1).u8(9).i32(3),
                     Bytes().u8(16).i32(3).i32(1).u8(9).i32(3)));
  // The pointers are compared, so the reference must lead to the very same object and not to a
  // copy.
  EXPECT_EQ(g.ClassAt(*g.Root()->Member("self")), g.Root());
  const ArrayObject* list = g.ArrayAt(*g.Root()->Member("list"));
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(g.ArrayAt(list->elements[0]), list);

  Saving s;
  std::string error;
  // Here the array that holds itself is a string array. Its element is then of the wrong kind, so
  // decoding ends with a type error and does not follow the cycle.
  EXPECT_FALSE(Saving::Decode(Root({"_ActiveDailyQuestIds"}, Bytes().u8(6), Bytes().u8(9).i32(3),
                                   Bytes().u8(17).i32(3).i32(1).u8(9).i32(3)),
                              s, error));
  EXPECT_NE(error.find("where a string is expected"), std::string::npos) << error;
}

TEST(NrbfReaderTest, EveryTruncationIsRefused) {
  const auto bytes = EveryRecordKind();
  // Runs over every proper prefix, including the empty one. Even the longest lacks the end record,
  // which is the last byte, so none of them may be accepted. The assertions are fatal, so the
  // first bad length ends the test.
  for (std::size_t n = 0; n < bytes.size(); ++n) {
    Graph graph;
    std::string error;
    ASSERT_FALSE(Reader::Read({bytes.data(), n}, graph, error)) << n;
    ASSERT_FALSE(error.empty());
  }
}

// The fuzzer's seed corpus, replayed: the valid files read as profiles, none of the others
// crashes or goes unexplained.
TEST(NrbfReaderTest, ReplaysTheCorpus) {
  const std::filesystem::path dir = std::filesystem::path(KAVO_TEST_DATA_DIR) / "serial/corpus";
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    const auto bytes = serial::testing::ReadBytes(entry.path().string());
    const std::string name = entry.path().filename().string();
    Saving saving;
    std::string error;
    const bool ok = Saving::Decode(bytes, saving, error);
    // The file name decides what is required: a "valid-" file must decode, while another file may
    // decode or fail, as long as a failure comes with a message. A new corpus file needs the right
    // prefix to be checked fully.
    if (name.starts_with("valid-")) {
      EXPECT_TRUE(ok) << name << ": " << error;
    } else if (!ok) {
      EXPECT_FALSE(error.empty()) << name;
    }
    ++files;
  }
  // An empty folder would otherwise let the test pass without having read anything.
  EXPECT_GT(files, 0);
}

}  // namespace
}  // namespace kavo::nrbf
