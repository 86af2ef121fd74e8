#include "profile/price_text.h"

#include <charconv>
#include <cmath>

namespace kavo {

std::string PriceText(float price, int language) {
  if (!std::isfinite(price))
    return "0";
  char buffer[64];
  // Shortest text that reads back as the same price.
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, price);
  std::string text(buffer, result.ptr);
  // English writes a decimal point; the other five interface languages a comma.
  if (language != 0)
    for (char& c : text)
      if (c == '.')
        c = ',';
  return text;
}

}  // namespace kavo
