// Reads a binary object stream (the format the profile's save file is in) into an object graph.
// Every record kind of the format that carries data is understood; remote-call records are
// refused. The reader is meant for files that may be damaged or hostile: it checks every length
// against the bytes that are left, bounds the nesting depth and the total number of array
// elements by the size of the input, and never throws.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "platform/serial/nrbf_graph.h"

namespace kavo::nrbf {

class Reader {
 public:
  // Deepest nesting of objects written inline inside other objects.
  static constexpr int kMaxDepth = 64;

  // Reads the whole stream, from its header to its message end, into `out`. Returns false with
  // a one-line description of the first fault in `error` when the bytes are not a valid stream;
  // `out` is then left empty.
  static bool Read(std::span<const std::uint8_t> bytes, Graph& out, std::string& error);
};

}  // namespace kavo::nrbf
