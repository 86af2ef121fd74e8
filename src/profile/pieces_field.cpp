/*
 * Copies the profile's AutoBuildPieces into a text label whenever OnAutoBuildPiecesUpdate reaches
 * one of the component's two subscriptions.
 */
#include "profile/pieces_field.h"

#include <string>

#include "profile/event_saving_system.h"
#include "profile/game_session.h"

namespace kavo {

void PiecesField::UpdatePiece() {
  currentValue = GameSession::Current().profile().AutoBuildPieces;
  if (Text* label = text.Get())
    label->text = std::to_string(currentValue);
}

SubscriptionId PiecesField::Subscribe() {
  // The callback holds a Handle and looks it up on each event, so it does nothing once the handle
  // no longer yields a field.
  return GameSession::Current().OnAutoBuildPiecesUpdate.Subscribe(
      [self = Handle<PiecesField>(this)] {
        if (PiecesField* field = self.Get())
          field->UpdatePiece();
      });
}

void PiecesField::OnFirstFrame() {
  UpdatePiece();
  lifeSubscription_ = Subscribe();
}

void PiecesField::OnEnable() {
  // Zero means not subscribed; the check keeps a repeated enable from overwriting an id that
  // OnDisable still has to release.
  if (enabledSubscription_ == 0)
    enabledSubscription_ = Subscribe();
}

void PiecesField::OnDisable() {
  GameSession::Current().OnAutoBuildPiecesUpdate.Unsubscribe(enabledSubscription_);
  enabledSubscription_ = 0;
}

void PiecesField::OnDestroy() {
  GameSession::Current().OnAutoBuildPiecesUpdate.Unsubscribe(lifeSubscription_);
  GameSession::Current().OnAutoBuildPiecesUpdate.Unsubscribe(enabledSubscription_);
  lifeSubscription_ = enabledSubscription_ = 0;
}

}  // namespace kavo
