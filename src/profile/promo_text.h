#pragma once

#include <string>

namespace kavo {

// A promo code as it is compared: white space removed at both ends, letters in lower case by
// rules that do not depend on the player's language. Characters outside ASCII are kept as
// typed.
std::string NormalizePromoCode(const std::string& text);

}  // namespace kavo
