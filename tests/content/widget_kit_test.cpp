/*
 * Checks that requests for one picture at one size share a sprite, and that the sharing itself
 * does not own it.
 */
#include "content/widget_kit.h"

#include <gtest/gtest.h>

#include <memory>

namespace kavo {
namespace {

TEST(WidgetKitTest, APictureFileIsOneSpriteWhileSomethingHoldsIt) {
  auto logo = WidgetKit::Asset("images/logo.png", {640, 320});
  ASSERT_TRUE(logo);
  EXPECT_EQ(WidgetKit::Asset("images/logo.png", {640, 320}), logo) << "read once";
  EXPECT_NE(WidgetKit::Asset("images/logo.png", {320, 160}), logo) << "another size declared";
  std::weak_ptr<const Sprite> held = logo;
  // The weak pointer adds no owner, so this drops the test's last reference.
  logo.reset();
  EXPECT_TRUE(held.expired()) << "sharing keeps nothing alive by itself";
}

}  // namespace
}  // namespace kavo
