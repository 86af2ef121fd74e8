#pragma once

#include "content/menu/menu_context.h"
#include "shell/tab_group_manager.h"

namespace kavo {

// The row of tab buttons along the bottom of the menu (ctx.panel): one button per tab of the
// group, in the group's order, each opening its tab and carrying an animator whose "IsSelected"
// lifts it and lights its marker. Fills each tab's buttonObject.
class TabBarBuilder {
 public:
  static void Build(const MenuContext& ctx, TabGroupManager& group);
};

}  // namespace kavo
