#pragma once

#include "building/brick_constructor_manager.h"
#include "building/piece.h"
#include "building/search_hint_ui.h"
#include "content/content_loader.h"
#include "shell/audio_system.h"
#include "shell/options.h"
#include "shell/particle_manager.h"

namespace kavo::testing {

// The build scene's shared state as at the start of a run, content cache included: for tests
// that build the scene from assets/.
inline void ResetBuildSceneStatics() {
  Piece::pieceCamera = {};
  SearchHintUI::ResetStaticState();
  ParticleManager::ResetStaticState();
  ContentLoader::ResetCache();
}

}  // namespace kavo::testing
