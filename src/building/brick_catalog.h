#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "building/kavo_set.h"
#include "platform/component.h"

namespace kavo {

// The menu's list of every set, in collection order (the set at position i has id i), and the
// set the player last selected in the collection browser, remembered in the preference store.
class BrickCatalog : public ComponentT<BrickCatalog> {
 public:
  using SetList = std::vector<std::shared_ptr<KavoSet>>;

  static constexpr const char* SelectedSetKey = "BrickCatalog_SelectedSetId";

  SetList allSets;
  std::int32_t SelectedSetId = 0;

  // The selected position for code without a catalog at hand is the session's
  // `build.SelectedId`.

  // The published catalog (the session's `build.catalog`); null until InitializeStaticCatalog
  // has run. It then stays valid across scene changes.
  static const SetList* SetCatalogArray();

  // Publishes allSets, then LoadSelectedId.
  void InitializeStaticCatalog();
  void LoadSelectedId();
  void SaveSelectedId();
  // Back to the first set in the store and in SelectedId; a live catalog's SelectedSetId stays.
  static void ResetSelectedId();

  // First set of the published catalog with this id, or null.
  static std::shared_ptr<KavoSet> GetById(std::int32_t id);
  // All sets of this category (or quality), in catalog order; empty when none match.
  static SetList GetByCategory(KavoCategory category);
  static SetList GetByQuality(KavoQuality quality);
};

}  // namespace kavo
