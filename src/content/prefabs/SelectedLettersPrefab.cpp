/*
 * Builds the strip as a wide fixed root with a smaller box at its centre; the pill and the text
 * both stretch over that box, so resizing it alone carries them along. The component sits on the
 * root, outside the box, so its own object stays active while the box is hidden.
 */
#include "content/UIFactory.h"
#include "content/prefabs/Prefabs.h"
#include "engine/ui/Canvas.h"

namespace Content {

using namespace Engine;

Pelloran::SelectedLetters* BuildSelectedLetters(Transform* parent) {
    const float height = Style::Space::STRIP_HEIGHT;
    GameObject* root = UI::Node("SelectedLetters", parent, Place::Anchor(Anchor::CENTER).Size({900, height}));

    // The pill grows with the letters; it starts as a circle.
    GameObject* box = UI::Node("Container", root->transform(), Place::Anchor(Anchor::CENTER).Size({height, height}));
    // No part of the box takes a touch, so the strip never blocks what lies behind it.
    box->AddComponent<CanvasGroup>()->blocksRaycasts = false;

    auto* bg = UI::Fill("Background", box->transform())->AddComponent<Image>();
    bg->SetRounded(height * 0.5f);  // half the height: a pill
    bg->color = Style::Palette::TASK;
    bg->raycastTarget = false;

    auto* text = UI::Fill("SelectedLettersText", box->transform())->AddComponent<Text>();
    text->fontSize = Style::Type::STRIP_LETTER;
    text->fontStyle = FontStyle::Bold;
    text->alignment = TextAnchor::MiddleCenter;
    text->horizontalOverflow = HorizontalWrapMode::Overflow;
    text->color = Style::Palette::WHITE;
    text->raycastTarget = false;

    auto* strip = root->AddComponent<Pelloran::SelectedLetters>();
    strip->container = box;
    strip->backgroundImage = bg;
    strip->selectedLettersText = text;
    // Without this the empty strip would show as a bare circle.
    box->SetActive(false);
    return strip;
}

}  // namespace Content
