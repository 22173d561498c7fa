/*
 * Shows one wheel letter through two template references, its text and its bubble. A setter whose
 * reference is empty does nothing, so a partly wired template raises no error.
 */
#include "puzzle_ui/LetterUI.h"

namespace Pelloran {

void LetterUI::SetLetter(const std::string& letter) {
    if (Engine::Text* t = letterText.Get()) t->SetText(letter);
}

std::string LetterUI::Letter() const {
    const Engine::Text* t = letterText.Get();
    return t ? t->text : std::string();
}

void LetterUI::SetTextColor(Engine::Color color) {
    if (Engine::Text* t = letterText.Get()) t->color = color;
}

void LetterUI::SetIndicatorColor(Engine::Color color) {
    if (Engine::Image* i = selectedIndicator.Get()) i->color = color;
}

void LetterUI::SetIndicatorVisible(bool visible) {
    if (Engine::Image* i = selectedIndicator.Get()) i->gameObject()->SetActive(visible);
}

// False without an image; otherwise the bubble's own flag, as SetIndicatorVisible left it.
bool LetterUI::IsIndicatorVisible() const {
    const Engine::Image* i = selectedIndicator.Get();
    return i && i->gameObject()->activeSelf();
}

}  // namespace Pelloran
