/*
 * Builds a panel with a label on its own canvas and keeps it in step with how saving is going.
 * Each frame OnFrame asks CurrentState for one of three states and reads the language option; only
 * when either differs from the last values seen does it rewrite the label and switch the panel.
 * Create wires the handles that OnFrame writes through.
 */
#include "shell/save_notice.h"
#include "profile/game_session.h"

#include "platform/file_flusher.h"
#include "platform/game_object.h"
#include "platform/pending_saves.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"
#include "shell/options.h"

namespace kavo {
namespace {

// Drawn over every other canvas.
constexpr int kSortingOrder = 30000;

// Falls back to the first text when the index is outside the array (-1 or 6, say) or the chosen
// text is empty. The reference returned points into `texts`.
const std::string& Pick(const SaveNotice::Texts& texts, int language) {
  const std::string& chosen = language >= 0 && language < static_cast<int>(texts.size())
                                  ? texts[static_cast<std::size_t>(language)]
                                  : texts[0];
  return chosen.empty() ? texts[0] : chosen;
}

}  // namespace

Handle<SaveNotice> SaveNotice::Create(const Texts& failed, const Texts& memoryOnly) {
  auto root = GameObject::Create("SaveNotice");
  root->SetActive(false);
  auto canvas = root->AddComponent<Canvas>();
  canvas->sortingOrder = kSortingOrder;
  auto panelObject = GameObject::Create("SaveNotice Panel", root.Get());
  auto panelRect = panelObject->AddComponent<RectTransform>();
  panelRect->Set({0.5f, 0.0f}, {0.5f, 0.0f}, {0.5f, 0.0f}, {0.0f, 190.0f}, {900.0f, 84.0f});
  auto background = panelObject->AddComponent<Image>();
  background->color = {0.55f, 0.08f, 0.08f, 0.85f};
  background->raycastTarget = false;
  auto labelObject = GameObject::Create("SaveNotice Text", panelObject.Get());
  auto labelRect = labelObject->AddComponent<RectTransform>();
  labelRect->Set({0.0f, 0.0f}, {1.0f, 1.0f}, {0.5f, 0.5f}, {0.0f, 0.0f}, {-24.0f, 0.0f});
  auto text = labelObject->AddComponent<Text>();
  text->fontSize = 30.0f;
  text->alignment = TextAnchor::MiddleCenter;
  text->color = {1.0f, 1.0f, 1.0f, 1.0f};
  text->raycastTarget = false;
  panelObject->SetActive(false);

  // The root is activated only once the texts and handles are set.
  auto notice = root->AddComponent<SaveNotice>();
  notice->failedTexts = failed;
  notice->memoryOnlyTexts = memoryOnly;
  notice->panel = panelObject;
  notice->label = text;
  root->SetActive(true);
  return notice;
}

SaveNotice::State SaveNotice::CurrentState() {
  // Tested first: memory-only wins even while saves are pending or have failed.
  if (PendingSaves::MemoryOnly())
    return State::MemoryOnly;
  if (PendingSaves::Any() || FileFlusher::HasFailures())
    return State::Failed;
  return State::Hidden;
}

void SaveNotice::OnFrame() {
  const State state = CurrentState();
  const int language = GameSession::Current().options.Language;
  // language_ starts at -1, so the first frame with a valid language gets past this check even
  // when the state is Hidden.
  if (state == shown_ && language == language_)
    return;
  shown_ = state;
  language_ = language;
  if (Text* text = label.Get())
    text->text = Pick(state == State::MemoryOnly ? memoryOnlyTexts : failedTexts, language);
  if (GameObject* object = panel.Get())
    object->SetActive(state != State::Hidden);
}

}  // namespace kavo
