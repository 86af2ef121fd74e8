/*
 * Recolours every Graphic on the object from the session's DarkTheme option; the theme last
 * applied is remembered, so OnFrame writes colours only after a change.
 */
#include "shell/themed_graphic.h"
#include "profile/game_session.h"

#include "platform/game_object.h"
#include "shell/options.h"

namespace kavo {

void ThemedGraphic::OnFrame() {
  if (!applied_ || appliedDark_ != GameSession::Current().options.DarkTheme)
    Apply();
}

void ThemedGraphic::Apply() {
  appliedDark_ = GameSession::Current().options.DarkTheme;
  applied_ = true;
  for (const auto& graphic : gameObject().GetComponents<Graphic>())
    graphic->color = appliedDark_ ? darkColor : lightColor;
}

}  // namespace kavo
