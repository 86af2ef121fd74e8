#pragma once

#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "platform/component.h"

namespace kavo {

// Whether a component is a T (or of a type derived from it). The answer is worked out once per
// component type and remembered: a dynamic cast that fails walks the whole class tree, and
// lookups over thousands of objects ask the same question again and again.
template <class T>
bool IsComponentOf(const Component& component) {
  static_assert(std::is_base_of_v<Component, T>);
  thread_local std::vector<std::pair<const std::type_info*, bool>> known;
  const std::type_info* type = &typeid(component);
  for (const auto& [seen, is] : known)
    if (seen == type)
      return is;
  const bool is = dynamic_cast<const T*>(&component) != nullptr;
  known.emplace_back(type, is);
  return is;
}

// The component as a T, or null; the same answer as dynamic_cast<T*>.
template <class T>
T* ComponentAs(Component* component) {
  if constexpr (std::is_base_of_v<Component, T>) {
    return component && IsComponentOf<T>(*component) ? static_cast<T*>(component) : nullptr;
  } else {
    return dynamic_cast<T*>(component);
  }
}
template <class T>
const T* ComponentAs(const Component* component) {
  return ComponentAs<T>(const_cast<Component*>(component));
}

}  // namespace kavo
