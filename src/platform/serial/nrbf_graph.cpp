/*
 * Looks up objects by id and members by name. The typed lookups share one template that follows a
 * Reference and gives null for a value of another kind, a missing id or an object of another type.
 * The pointers lead into the graph and last as long as the entry does.
 */
#include "platform/serial/nrbf_graph.h"

namespace kavo::nrbf {

const Value* ClassObject::Member(std::string_view name) const {
  if (!info) {
    return nullptr;
  }
  // Both sizes bound the index, as values may be shorter than the names.
  for (std::size_t i = 0; i < info->member_names.size() && i < values.size(); ++i) {
    if (info->member_names[i] == name) {
      return &values[i];
    }
  }
  return nullptr;
}

const Object* Graph::Find(std::int32_t id) const {
  auto it = objects.find(id);
  return it == objects.end() ? nullptr : &it->second;
}

namespace {

template <typename T>
const T* ObjectAt(const Graph& graph, const Value& value) {
  const auto* ref = std::get_if<Reference>(&value);
  if (ref == nullptr) {
    return nullptr;
  }
  const Object* object = graph.Find(ref->id);
  return object == nullptr ? nullptr : std::get_if<T>(object);
}

}  // namespace

const ClassObject* Graph::ClassAt(const Value& value) const {
  return ObjectAt<ClassObject>(*this, value);
}

const StringObject* Graph::StringAt(const Value& value) const {
  return ObjectAt<StringObject>(*this, value);
}

const ArrayObject* Graph::ArrayAt(const Value& value) const {
  return ObjectAt<ArrayObject>(*this, value);
}

const ClassObject* Graph::Root() const {
  return ClassAt(Reference{root_id});
}

}  // namespace kavo::nrbf
