#include "profile/promo_code_manager.h"

#include "platform/log.h"
#include "platform/text/unicode_text.h"
#include "profile/event_saving_system.h"
#include "profile/game_session.h"
#include "profile/reward_manager.h"
#include "shell/language_manager.h"
#include "shell/toast.h"

namespace kavo {
namespace {

// A typed code in a log line: control characters (a line break could forge a second line) are
// written as \xNN.
std::string Escaped(const std::string& text) {
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  for (char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    if (c < 0x20 || c == 0x7F || c == '\\') {
      out += "\\x";
      out += hex[c >> 4];
      out += hex[c & 0xF];
    } else {
      out += ch;
    }
  }
  return out;
}

}  // namespace

void PromoCodeManager::CheckPromo(InputField* inputField) {
  if (GameSession::Current().profile().PromoClaimed) {
    Log::Info("Промокод уже был активирован ранее.");
    Toast::Show("promo_claimed");
    RefreshUI();
    return;
  }
  const std::string entered = UnicodeText::Normalize(inputField ? inputField->Text() : "");
  for (const PromoEntry& entry : promoCodes) {
    const std::string code = UnicodeText::Normalize(entry.code);
    // A blank entry is no code at all: it must never match an empty box.
    if (code.empty() || code != entered)
      continue;
    // The reward and the used code are one edit, saved together. A reward the profile refuses
    // (a counter at its limit) leaves the code unused.
    bool granted = false;
    GameSession::Current().Edit([&](Profile&) {
      granted = RewardManager::GiveReward(entry.reward);
      if (granted)
        ClaimPromo();
    });
    if (!granted) {
      Log::Warning("Промокод " + Escaped(entered) + ": награда не выдана, код не использован");
      return;
    }
    Log::Info("Промокод " + Escaped(entered) + " активирован. Награда выдана!");
    RefreshUI();
    return;
  }
  Log::Info("Неверный промокод.");
  Toast::Show("promo_wrong");
}

void PromoCodeManager::RefreshUI() {
  if (!GameSession::Current().profile().PromoClaimed)
    return;
  if (InputField* input = promoInput.Get()) {
    input->interactable = false;
    input->SetText(LanguageManager::Pick(claimedText));
  }
  if (Button* button = activateButton.Get())
    button->interactable = false;
}

void PromoCodeManager::ClaimPromo() {
  GameSession::Current().Edit([](Profile& p) { p.PromoClaimed = true; });
}

void PromoCodeManager::GiveReward(const std::shared_ptr<Reward>& reward) {
  RewardManager::GiveReward(reward);
}

void PromoCodeManager::OnFirstFrame() {
  RefreshUI();
}

}  // namespace kavo
