#pragma once

#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace kavo {

// Checks one model file as the game reads it: every brick's shape, kind, colour and place on
// the stud grid, bricks that overlap, bricks that no chain of bricks (each on or under the
// next) links down to the bottom (unless the model lists them under "floating"), and the first
// and last bricks. Each problem is "path.to.value: what is wrong".
class ModelChecker {
 public:
  static std::vector<std::string> Check(const nlohmann::json& model,
                                        const std::set<std::string>& colors);
};

}  // namespace kavo
