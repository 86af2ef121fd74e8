/*
 * Keeps one set of draw figures for the whole process: publishing overwrites it in place, so a
 * reference obtained from Last() shows the newer figures after the next Publish(). Totals are
 * summed from the passes on demand.
 */
#include "platform/render/render_stats.h"

namespace kavo {
namespace {
RenderStats& Stored() {
  static RenderStats stats;
  return stats;
}
}  // namespace

RenderStats::Pass RenderStats::Total() const {
  Pass total;
  // A new pass must be added here and in Describe(), or the total and the text leave it out.
  for (const Pass* p : {&shadow, &opaque, &transparent, &outline, &effects, &interface}) {
    total.drawCalls += p->drawCalls;
    total.triangles += p->triangles;
  }
  return total;
}

std::string RenderStats::Describe() const {
  std::string text;
  auto line = [&](const char* name, const Pass& p) {
    text += std::string(name) + ": " + std::to_string(p.drawCalls) + " draws, " +
            std::to_string(p.triangles) + " triangles\n";
  };
  line("shadow", shadow);
  line("opaque", opaque);
  line("transparent", transparent);
  line("outline", outline);
  line("effects", effects);
  line("interface", interface);
  line("total", Total());
  return text;
}

const RenderStats& RenderStats::Last() {
  return Stored();
}

void RenderStats::Publish(const RenderStats& stats) {
  Stored() = stats;
}

}  // namespace kavo
