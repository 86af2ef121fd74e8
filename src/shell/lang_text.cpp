/*
 * Writes the text for the session's language into the plain and styled labels found on its own
 * object: at creation, on enabling and at each language change heard while enabled.
 */
#include "shell/lang_text.h"
#include "profile/game_session.h"

#include <algorithm>

#include "platform/game_object.h"
#include "shell/language_manager.h"
#include "shell/options.h"

namespace kavo {

// A copy listens on its own once it is enabled.
LangText::LangText(const LangText& other)
    : ComponentT<LangText>(other), VariantsOfWords(other.VariantsOfWords) {}

void LangText::OnCreate() {
  plain_ = gameObject().GetComponent<Text>();
  styled_ = gameObject().GetComponent<StyledText>();
  Refresh();
}

void LangText::OnEnable() {
  // A zero id means not subscribed, so a second enable adds no second listener. The callback holds
  // a handle and does nothing once the label is gone.
  if (subscription_ == 0) {
    Handle<LangText> self(this);
    subscription_ = GameSession::Current().shell.OnLanguageChanged.Subscribe([self] {
      if (LangText* text = self.Get())
        text->Refresh();
    });
  }
  Refresh();
}

void LangText::OnDisable() {
  GameSession::Current().shell.OnLanguageChanged.Unsubscribe(subscription_);
  subscription_ = 0;
}

void LangText::Refresh() {
  if (VariantsOfWords.empty())
    return;  // nothing to show: the label keeps its text
  const auto last = static_cast<std::int32_t>(VariantsOfWords.size()) - 1;
  // With two variants, language 4 is clamped to index 1, the last text.
  const std::int32_t k = std::clamp(GameSession::Current().options.Language, std::int32_t{0}, last);
  const std::string& text = VariantsOfWords[static_cast<std::size_t>(k)];
  if (Text* label = plain_.Get())
    label->text = text;
  if (StyledText* label = styled_.Get())
    label->text = text;
}

}  // namespace kavo
