/*
 * Builds one letter of the wheel: a hidden coloured disc with the letter's text over it, both
 * filling a bubble of fixed size. The component gets pointers to both so it can show the disc and
 * set the letter. Neither part takes touches.
 */
#include "content/UIFactory.h"
#include "content/prefabs/Prefabs.h"
#include "puzzle_ui/LetterUI.h"

namespace Content {

using namespace Engine;

GameObject* BuildLetterUI(Transform* parent) {
    GameObject* root =
        UI::Node("LetterUI", parent,
                 Place::Anchor(Anchor::CENTER).Size({Style::Space::LETTER_BUBBLE, Style::Space::LETTER_BUBBLE}));
    auto* letter = root->AddComponent<Pelloran::LetterUI>();

    GameObject* indicatorObject = UI::Fill("SelectedIndicator", root->transform());
    auto* indicator = indicatorObject->AddComponent<Image>();
    indicator->shape = Image::Shape::Circle;
    indicator->color = Style::Palette::TASK;  // the wheel paints it in the task colour
    indicator->raycastTarget = false;         // the wheel's disc takes the touches
    // Only the disc's object is switched off, so the letter stays visible while it is not
    // selected.
    indicatorObject->SetActive(false);

    // Added after the disc, so the letter is drawn on top of it when the disc shows.
    auto* text = UI::Fill("LetterText", root->transform())->AddComponent<Text>();
    text->fontSize = Style::Type::WHEEL_LETTER;
    text->fontStyle = FontStyle::Bold;
    text->alignment = TextAnchor::MiddleCenter;
    text->horizontalOverflow = HorizontalWrapMode::Overflow;
    text->color = Style::Palette::INK;
    text->raycastTarget = false;

    letter->letterText = text;
    letter->selectedIndicator = indicator;
    return root;
}

}  // namespace Content
