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

bool LetterUI::IsIndicatorVisible() const {
    const Engine::Image* i = selectedIndicator.Get();
    return i && i->gameObject()->activeSelf();
}

Engine::GameObject* BuildLetterUI(Engine::Transform* parent) {
    using namespace Engine;
    GameObject* root = GameObject::CreateUI("LetterUI", parent);
    RectTransform* rt = root->rectTransform();
    rt->anchorMin = rt->anchorMax = rt->pivot = {0.5f, 0.5f};
    rt->sizeDelta = {LETTER_BUBBLE_SIZE, LETTER_BUBBLE_SIZE};
    auto* letter = root->AddComponent<LetterUI>();

    GameObject* indicatorObject = GameObject::CreateUI("SelectedIndicator", rt);
    indicatorObject->rectTransform()->Stretch();
    auto* indicator = indicatorObject->AddComponent<Image>();
    indicator->shape = Image::Shape::Circle;
    indicator->color = Color::Hex("#E67E22");  // the wheel paints it in the task colour
    indicator->raycastTarget = false;         // the wheel's disc takes the touches
    indicatorObject->SetActive(false);

    GameObject* textObject = GameObject::CreateUI("LetterText", rt);
    textObject->rectTransform()->Stretch();
    auto* text = textObject->AddComponent<Text>();
    text->fontSize = LETTER_FONT_SIZE;
    text->fontStyle = FontStyle::Bold;
    text->alignment = TextAnchor::MiddleCenter;
    text->horizontalOverflow = HorizontalWrapMode::Overflow;
    text->color = Color::Hex("#2C3E50");
    text->raycastTarget = false;

    letter->letterText = text;
    letter->selectedIndicator = indicator;
    return root;
}

}  // namespace Pelloran
