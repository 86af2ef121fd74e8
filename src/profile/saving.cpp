/*
 * Converts the profile snapshot to and from two forms, the binary save stream and a JSON object.
 * One table, kFields, pairs each stored name with a pointer to its member, and Encode, Decode,
 * ToJson and FromJson all walk or search it, so the two forms share names and order. The type held
 * in a table entry selects the matching writer call, MemberReader::Read or FromJsonValue overload.
 * Both readers fill a local Saving and move it to the caller only after the last member has been
 * accepted.
 */
#include "profile/saving.h"

#include <array>
#include <limits>
#include <set>
#include <utility>
#include <variant>

#include "platform/serial/nrbf_graph.h"
#include "platform/serial/nrbf_reader.h"
#include "platform/serial/nrbf_writer.h"

namespace kavo {

namespace {

using IntMember = std::int32_t Saving::*;
using BoolMember = bool Saving::*;
using StringMember = std::optional<std::string> Saving::*;
using FlagsMember = std::optional<std::vector<bool>> Saving::*;
using IdsMember = std::optional<std::vector<std::string>> Saving::*;

// One row of the table: the stored name and a pointer to the member of Saving it belongs to. The
// alternative held by the variant fixes the stored type, so a member of a new type needs a new
// alternative plus a handler in each conversion.
struct Field {
  const char* name;
  std::variant<IntMember, BoolMember, StringMember, FlagsMember, IdsMember> member;
};

// The members in the order they are declared and stored.
const std::array<Field, 16> kFields = {{
    {"_Coins", &Saving::_Coins},
    {"_Packs", &Saving::_Packs},
    {"_AutoBuildPieces", &Saving::_AutoBuildPieces},
    {"_UnlockedSetList", &Saving::_UnlockedSetList},
    {"_GamePassLevel", &Saving::_GamePassLevel},
    {"_LastVisitDate", &Saving::_LastVisitDate},
    {"_VisitDayIndex", &Saving::_VisitDayIndex},
    {"_WeeklyRewardIndex", &Saving::_WeeklyRewardIndex},
    {"_LastClaimedRewardDate", &Saving::_LastClaimedRewardDate},
    {"_ActiveDailyQuestIds", &Saving::_ActiveDailyQuestIds},
    {"_CompletedActiveQuestIds", &Saving::_CompletedActiveQuestIds},
    {"_CompletedUniqueQuestIds", &Saving::_CompletedUniqueQuestIds},
    {"_LastQuestGenerationDate", &Saving::_LastQuestGenerationDate},
    {"_PromoClaimed", &Saving::_PromoClaimed},
    {"_GamePassExpNow", &Saving::_GamePassExpNow},
    {"_GamePassExpNeeded", &Saving::_GamePassExpNeeded},
}};

// Merges several lambdas into one visitor by inheriting their call operators. std::visit then
// picks the lambda by parameter type, and a variant alternative that no lambda accepts is a
// compile error.
template <class... Ts>
struct Overloaded : Ts... {
  using Ts::operator()...;
};
// Deduces the base list from the lambdas, whose types cannot be written out by hand.
template <class... Ts>
Overloaded(Ts...) -> Overloaded<Ts...>;

// Reading members of the root object out of the graph.
class MemberReader {
 public:
  // Keeps references only, so the graph and the error string must outlive the reader.
  MemberReader(const nrbf::Graph& graph, std::string& error) : graph_(graph), error_(error) {}

  bool Read(const nrbf::Value& v, const char* name, std::int32_t& out) {
    const auto* p = std::get_if<nrbf::Primitive>(&v);
    // The stored type must match exactly; another integer width is refused rather than converted.
    if (p == nullptr || p->type != nrbf::PrimitiveType::Int32) {
      return Fail(name, "is not an Int32");
    }
    out = p->AsInt32();
    return true;
  }

  bool Read(const nrbf::Value& v, const char* name, bool& out) {
    const auto* p = std::get_if<nrbf::Primitive>(&v);
    if (p == nullptr || p->type != nrbf::PrimitiveType::Boolean) {
      return Fail(name, "is not a Boolean");
    }
    out = p->AsBoolean();
    return true;
  }

  bool Read(const nrbf::Value& v, const char* name, std::optional<std::string>& out) {
    // Null and the empty string stay distinct: null becomes std::nullopt, an empty string object
    // becomes "".
    if (std::holds_alternative<nrbf::Null>(v)) {
      out.reset();
      return true;
    }
    const nrbf::StringObject* s = graph_.StringAt(v);
    if (s == nullptr) {
      return Fail(name, "is not a string");
    }
    out = s->value;
    return true;
  }

  bool Read(const nrbf::Value& v, const char* name, std::optional<std::vector<bool>>& out) {
    if (std::holds_alternative<nrbf::Null>(v)) {
      out.reset();
      return true;
    }
    const nrbf::ArrayObject* a = graph_.ArrayAt(v);
    // The shape and the declared element type are checked before any element is read.
    if (a == nullptr || !a->IsSingleDimension() ||
        a->element.binary != nrbf::BinaryType::Primitive ||
        a->element.primitive != nrbf::PrimitiveType::Boolean) {
      return Fail(name, "is not a one-dimensional Boolean array");
    }
    // Collected in a local vector, so a bad element halfway leaves out as it was.
    std::vector<bool> flags;
    flags.reserve(a->elements.size());
    for (const nrbf::Value& e : a->elements) {
      const auto* p = std::get_if<nrbf::Primitive>(&e);
      if (p == nullptr || p->type != nrbf::PrimitiveType::Boolean) {
        return Fail(name, "holds an element that is not a Boolean");
      }
      flags.push_back(p->AsBoolean());
    }
    out = std::move(flags);
    return true;
  }

  bool Read(const nrbf::Value& v, const char* name, std::optional<std::vector<std::string>>& out) {
    if (std::holds_alternative<nrbf::Null>(v)) {
      out.reset();
      return true;
    }
    const nrbf::ArrayObject* a = graph_.ArrayAt(v);
    if (a == nullptr || !a->IsSingleDimension() || a->element.binary != nrbf::BinaryType::String) {
      return Fail(name, "is not a one-dimensional string array");
    }
    std::vector<std::string> ids;
    ids.reserve(a->elements.size());
    for (const nrbf::Value& e : a->elements) {
      if (std::holds_alternative<nrbf::Null>(e)) {
        // A null element still takes its place as an empty id, which keeps the later ids at their
        // original indexes.
        ids.emplace_back();
        continue;
      }
      const nrbf::StringObject* s = graph_.StringAt(e);
      if (s == nullptr) {
        return Fail(name, "holds an element that is not a string");
      }
      ids.push_back(s->value);
    }
    out = std::move(ids);
    return true;
  }

 private:
  // Sets the message and returns false, so that a caller can refuse a member in one statement. A
  // bad coin count gives "member _Coins is not an Int32".
  bool Fail(const char* name, const char* what) {
    error_ = std::string("member ") + name + " " + what;
    return false;
  }

  const nrbf::Graph& graph_;
  std::string& error_;
};

using Json = nlohmann::ordered_json;

// Accepts only numbers stored as integers, so 5.0 is refused although its value is whole.
bool FromJsonValue(const Json& j, const char* name, std::int32_t& out, std::string& error) {
  if (!j.is_number_integer()) {
    error = std::string(name) + " must be an integer";
    return false;
  }
  // Unsigned values are compared as unsigned first. Read as a signed 64-bit number,
  // 18446744073709551615 would turn into -1 and pass the range test. The signed branch handles
  // negative numbers, down to -2147483648.
  const bool in_range =
      j.is_number_unsigned()
          ? j.get<std::uint64_t>() <=
                static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())
          : j.get<std::int64_t>() >= std::numeric_limits<std::int32_t>::min() &&
                j.get<std::int64_t>() <= std::numeric_limits<std::int32_t>::max();
  if (!in_range) {
    error = std::string(name) + " is outside the 32-bit range";
    return false;
  }
  out = static_cast<std::int32_t>(j.get<std::int64_t>());
  return true;
}

bool FromJsonValue(const Json& j, const char* name, bool& out, std::string& error) {
  if (!j.is_boolean()) {
    error = std::string(name) + " must be true or false";
    return false;
  }
  out = j.get<bool>();
  return true;
}

bool FromJsonValue(const Json& j, const char* name, std::optional<std::string>& out,
                   std::string& error) {
  if (j.is_null()) {
    out.reset();
    return true;
  }
  if (!j.is_string()) {
    error = std::string(name) + " must be a string or null";
    return false;
  }
  out = j.get<std::string>();
  return true;
}

// Shared by both array overloads, which differ only in the element test and in the words for the
// error message. Null gives std::nullopt and [] gives an empty vector; a single element of the
// wrong kind refuses the whole array.
template <typename T>
bool FromJsonArray(const Json& j, const char* name, std::optional<std::vector<T>>& out,
                   std::string& error, bool (Json::*is_element)() const noexcept,
                   const char* element_kind) {
  if (j.is_null()) {
    out.reset();
    return true;
  }
  if (!j.is_array()) {
    error = std::string(name) + " must be an array or null";
    return false;
  }
  std::vector<T> values;
  values.reserve(j.size());
  for (const Json& e : j) {
    // is_element is a pointer to a Json member predicate, hence the call through .* on the
    // element. The test must come before get, which throws on a type mismatch.
    if (!(e.*is_element)()) {
      error = std::string(name) + " must hold only " + element_kind;
      return false;
    }
    values.push_back(e.get<T>());
  }
  out = std::move(values);
  return true;
}

bool FromJsonValue(const Json& j, const char* name, std::optional<std::vector<bool>>& out,
                   std::string& error) {
  return FromJsonArray(j, name, out, error, &Json::is_boolean, "true or false");
}

bool FromJsonValue(const Json& j, const char* name, std::optional<std::vector<std::string>>& out,
                   std::string& error) {
  return FromJsonArray(j, name, out, error, &Json::is_string, "strings");
}

}  // namespace

bool Saving::Encode(std::vector<std::uint8_t>& out, std::string& error) const {
  nrbf::Writer writer("Saving", kLibraryName);
  // Members are added in table order, so moving a row in kFields changes the layout of the written
  // file.
  for (const Field& f : kFields) {
    std::visit(Overloaded{
                   [&](IntMember m) { writer.AddInt32(f.name, this->*m); },
                   [&](BoolMember m) { writer.AddBoolean(f.name, this->*m); },
                   [&](StringMember m) { writer.AddString(f.name, this->*m); },
                   [&](FlagsMember m) { writer.AddBooleanArray(f.name, this->*m); },
                   [&](IdsMember m) { writer.AddStringArray(f.name, this->*m); },
               },
               f.member);
  }
  return writer.Finish(out, error);
}

bool Saving::Decode(std::span<const std::uint8_t> bytes, Saving& out, std::string& error) {
  nrbf::Graph graph;
  if (!nrbf::Reader::Read(bytes, graph, error)) {
    // Puts a prefix before the reader's own message, keeping its detail.
    error = "damaged save file: " + error;
    return false;
  }
  const nrbf::ClassObject* root = graph.Root();
  if (root == nullptr || root->info->name != "Saving") {
    error = "the save file does not hold a Saving object";
    return false;
  }
  // Refuses a repeated name, since a lookup by name could not tell which of the two values is
  // meant. The views point at names owned by graph, which outlives this set.
  std::set<std::string_view> seen;
  for (const std::string& name : root->info->member_names) {
    if (!seen.insert(name).second) {
      error = "the save file names member " + name + " twice";
      return false;
    }
  }
  // Starts from the defaults of Saving, so a member absent from the file keeps them: without
  // _GamePassExpNeeded the result holds 100.
  Saving result;
  MemberReader reader(graph, error);
  for (const Field& f : kFields) {
    const nrbf::Value* value = root->Member(f.name);
    if (value == nullptr) {
      continue;
    }
    // The lambda is generic: the type of result.*m selects the Read overload, so a new kind of
    // member needs one more overload and no change here.
    const bool ok =
        std::visit([&](auto m) { return reader.Read(*value, f.name, result.*m); }, f.member);
    if (!ok) {
      return false;
    }
  }
  // The only write to out, reached once all members have been read; earlier returns leave the
  // caller's snapshot alone.
  out = std::move(result);
  error.clear();
  return true;
}

nlohmann::ordered_json Saving::ToJson() const {
  Json json = Json::object();
  for (const Field& f : kFields) {
    std::visit(
        [&](auto m) {
          const auto& v = this->*m;
          using T = std::decay_t<decltype(v)>;
          // Integers and flags are plain values, while the other members are optionals that must
          // be tested before they are dereferenced. The choice is made at compile time because a
          // plain integer has no * operator.
          if constexpr (std::is_same_v<T, std::int32_t> || std::is_same_v<T, bool>) {
            json[f.name] = v;
          } else if (v) {
            json[f.name] = *v;
          } else {
            // Null is written out instead of leaving the key away. FromJson gives a missing key
            // its default, so a null _LastVisitDate would otherwise come back as "".
            json[f.name] = nullptr;
          }
        },
        f.member);
  }
  return json;
}

bool Saving::FromJson(const nlohmann::ordered_json& json, Saving& out, std::string& error) {
  if (!json.is_object()) {
    error = std::string("the profile must be a JSON object, not a ") + json.type_name();
    return false;
  }
  Saving result;
  // Walks the given object rather than the table, which is how a key that the table does not know
  // gets noticed. Keys may come in any order.
  for (const auto& item : json.items()) {
    const std::string& key = item.key();
    const Json& value = item.value();
    const Field* field = nullptr;
    for (const Field& f : kFields) {
      if (key == f.name) {
        field = &f;
      }
    }
    if (field == nullptr) {
      error = "unknown member \"" + key + "\"";
      return false;
    }
    // As in Decode, the member's type selects the overload, here of FromJsonValue.
    const bool ok = std::visit(
        [&](auto m) { return FromJsonValue(value, field->name, result.*m, error); }, field->member);
    if (!ok) {
      return false;
    }
  }
  // Assigned only after the whole object has passed, so a refused profile changes nothing in out.
  out = std::move(result);
  error.clear();
  return true;
}

}  // namespace kavo
