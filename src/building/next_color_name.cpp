/*
 * Looks up the highlighted material's name each frame and rewrites the colour label only when that
 * name has changed.
 */
#include "building/next_color_name.h"
#include "profile/game_session.h"

#include "building/brick_constructor_manager.h"
#include "platform/render/material.h"
#include "shell/lang_text.h"

namespace kavo {

std::string NextColorName::CurrentColor() {
  const auto& material = GameSession::Current().build.originalMaterial;
  return material ? material->Name() : std::string();
}

void NextColorName::Refresh() {
  const std::string color = CurrentColor();
  // first_ lets the first call through even when the colour is "", which shown_ also starts as.
  if (!first_ && color == shown_)
    return;
  first_ = false;
  shown_ = color;
  LangText* lang = label.Get();
  if (!lang)
    return;
  auto it = names.find(color);
  lang->VariantsOfWords = it != names.end() ? it->second : std::vector<std::string>{color};
  lang->Refresh();
}

}  // namespace kavo
