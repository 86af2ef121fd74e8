#include "shell/confirm_dialog.h"

#include <utility>

#include "platform/ui/enabled_registry.h"
#include "profile/game_session.h"

namespace kavo {
namespace {

EnabledRegistry<ConfirmDialog>& Registry() {
  return GameSession::Current().shell.confirmDialogs;
}

}  // namespace

void ConfirmDialog::OnEnable() {
  Registry().Add(this);
}

void ConfirmDialog::OnDisable() {
  Registry().Remove(this);
}

ConfirmDialog* ConfirmDialog::FirstOpen() {
  for (ConfirmDialog* question : Registry().Items())
    if (question->IsOpen())
      return question;
  return nullptr;
}

void ConfirmDialog::Ask(std::function<void()> onYes) {
  onYes_ = std::move(onYes);
  // Drawn over everything else on its canvas, which it then keeps from being pressed.
  gameObject().SetAsLastSibling();
  gameObject().SetActive(true);
}

void ConfirmDialog::Answer(bool yes) {
  if (!IsOpen())
    return;
  // Closed first, so that an action that asks again (or changes the scene) finds it closed.
  std::function<void()> action = std::move(onYes_);
  onYes_ = nullptr;
  gameObject().SetActive(false);
  if (yes && action)
    action();
}

bool ConfirmDialog::IsOpen() const {
  return gameObject().ActiveSelf();
}

}  // namespace kavo
