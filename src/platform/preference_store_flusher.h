#pragma once

#include <optional>

#include "platform/engine_system.h"

namespace kavo {

// Writes the preference store soon after it changes: pending changes are saved (atomically,
// the whole store) once they are kFlushDelaySeconds old in real time, so a burst of changes
// costs one write and nothing the player saw is lost to a crash. A scene change saves at once;
// quitting saves through PreferenceStore::Close.
class PreferenceStoreFlusher : public EngineSystem {
 public:
  static constexpr double kFlushDelaySeconds = 0.5;

  void OnFrameEnd() override;
  void OnSceneUnloading() override;

 private:
  void Flush();
  std::optional<double> pendingSince_;
};

}  // namespace kavo
