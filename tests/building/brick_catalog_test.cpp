/*
 * Exercises the set catalog and the stored choice of a set. A BrickCatalog component publishes its
 * list, after which the static lookups work without the component. The selected id lives in three
 * places, the component, the GameSession and the PreferenceStore, and the tests pin down which of
 * them a save, load or reset changes.
 */
#include "building/brick_catalog.h"
#include "profile/game_session.h"

#include "profile/game_data_fixture.h"

namespace kavo {
namespace {

class BrickCatalogTest : public testing::GameDataTest {
 protected:
  std::shared_ptr<KavoSet> Set(int id, KavoCategory category, KavoQuality quality) {
    auto set = MakeSet(id, "set" + std::to_string(id));
    set->category = category;
    set->quality = quality;
    return set;
  }
};

TEST_F(BrickCatalogTest, LookupsWalkThePublishedCatalogAndSkipEmptySlots) {
  EXPECT_EQ(BrickCatalog::SetCatalogArray(), nullptr);
  EXPECT_EQ(BrickCatalog::GetById(0), nullptr);
  EXPECT_TRUE(BrickCatalog::GetByCategory(KavoCategory::Food).empty());

  auto catalog = GameObject::Create("Catalog")->AddComponent<BrickCatalog>();
  auto a = Set(0, KavoCategory::Tech, KavoQuality::Rare);
  auto b = Set(1, KavoCategory::Food, KavoQuality::Rare);
  // Shares id 1 with b but comes later in the list, so a lookup by id yields b, while the Tech
  // lookup still finds this one.
  auto twin = Set(1, KavoCategory::Tech, KavoQuality::Epic);
  catalog->allSets = {a, nullptr, b, twin};
  catalog->InitializeStaticCatalog();

  ASSERT_NE(BrickCatalog::SetCatalogArray(), nullptr);
  // The null slot stays in the published list and is counted here.
  EXPECT_EQ(BrickCatalog::SetCatalogArray()->size(), 4u);
  EXPECT_EQ(BrickCatalog::GetById(1), b);
  EXPECT_EQ(BrickCatalog::GetById(7), nullptr);
  EXPECT_EQ(BrickCatalog::GetByCategory(KavoCategory::Tech), (BrickCatalog::SetList{a, twin}));
  EXPECT_EQ(BrickCatalog::GetByQuality(KavoQuality::Rare), (BrickCatalog::SetList{a, b}));
  EXPECT_TRUE(BrickCatalog::GetByQuality(KavoQuality::Legendary).empty());

  // The published catalog survives the scene that published it.
  SceneManager::LoadScene(1);
  RunFrames(1);
  EXPECT_EQ(BrickCatalog::GetById(0), a);
}

TEST_F(BrickCatalogTest, SelectionIsRememberedAndResetLeavesALiveCatalogAlone) {
  auto catalog = GameObject::Create("Catalog")->AddComponent<BrickCatalog>();
  catalog->SelectedSetId = 9;
  // Publishing also loads the stored choice, so the 9 set by hand gives way to 0.
  catalog->InitializeStaticCatalog();  // nothing stored yet
  EXPECT_EQ(catalog->SelectedSetId, 0);
  EXPECT_EQ(GameSession::Current().build.SelectedId, 0);

  catalog->SelectedSetId = 4;
  catalog->SaveSelectedId();
  EXPECT_EQ(GameSession::Current().build.SelectedId, 4);
  EXPECT_FALSE(PreferenceStore::HasUnsavedChanges());
  catalog->SelectedSetId = 0;
  catalog->LoadSelectedId();
  EXPECT_EQ(catalog->SelectedSetId, 4);

  BrickCatalog::ResetSelectedId();
  EXPECT_EQ(GameSession::Current().build.SelectedId, 0);
  // The default of -1 tells a stored 0 from a missing key.
  EXPECT_EQ(PreferenceStore::GetInt(BrickCatalog::SelectedSetKey, -1), 0);
  EXPECT_FALSE(PreferenceStore::HasUnsavedChanges());
  EXPECT_EQ(catalog->SelectedSetId, 4);
  catalog->LoadSelectedId();
  EXPECT_EQ(catalog->SelectedSetId, 0);
}

}  // namespace
}  // namespace kavo
