#pragma once

namespace kavo {

class RectTransform;

// Runs automatic layout over one canvas: for widths and then for heights, content-size fitters
// size their rectangles from the innermost out, then layout groups place their children from
// the outermost in; finally every rectangle below is positioned from its anchors.
class LayoutRebuilder {
 public:
  static void Rebuild(RectTransform& root);
};

}  // namespace kavo
