/*
 * Starts the persistent services, then creates the brick catalog from the loaded sets.
 */
#include "content/menu_scene_builder.h"

#include "building/brick_catalog.h"
#include "content/content_loader.h"
#include "platform/game_object.h"

namespace kavo {

void MenuSceneBuilder::Build() {
  ContentLoader::CreatePersistentServices();
  auto object = GameObject::Create("BrickCatalog");
  auto catalog = object->AddComponent<BrickCatalog>();
  // The sets go in before the catalog is initialized.
  catalog->allSets = ContentLoader::Sets();
  catalog->InitializeStaticCatalog();
}

}  // namespace kavo
