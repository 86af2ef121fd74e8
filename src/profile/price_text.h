#pragma once

#include <string>

namespace kavo {

// A price as the player's language writes a plain number: no fixed number of decimals, no
// grouping, the decimal comma where the language uses one ("99.9", "99,9", "150").
std::string PriceText(float price, int language);

}  // namespace kavo
