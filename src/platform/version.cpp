/*
 * Supplies the version text fixed at compile time, 0.0.0 when the build defines none.
 */
#include "platform/version.h"

#ifndef KAVO_VERSION
#define KAVO_VERSION "0.0.0"
#endif

namespace kavo {

std::string_view Version::Number() {
  return KAVO_VERSION;
}

std::string Version::Line(std::string_view program) {
  return std::string(program) + " (Kavo Bricks) " + std::string(Number());
}

}  // namespace kavo
