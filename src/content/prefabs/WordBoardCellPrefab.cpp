/*
 * Builds one cell in layers on a single square: the fill, then the coin, then the letter, each a
 * later sibling and so drawn over the one before. The square alone takes touches and carries the
 * button. The cell component gets its references last, is put in its blank state and only then
 * wakes with the root.
 */
#include "content/UIFactory.h"
#include "content/prefabs/Prefabs.h"
#include "engine/ui/Button.h"
#include "puzzle_ui/WordBoard.h"

namespace Content {

using namespace Engine;

GameObject* BuildWordBoardCell(Transform* parent) {
    const float side = Style::Space::CELL_SIDE, radius = Style::Space::CELL_RADIUS;
    // Built inactive so the cell's Awake sees its fields.
    GameObject* root = GameObject::CreateUI("WordBoardCell", parent, false);
    RectTransform* rt = root->rectTransform();
    // With both anchors on one point, sizeDelta is the cell's real size and not a difference from
    // the parent's.
    rt->anchorMin = rt->anchorMax = rt->pivot = Anchor::CENTER;
    rt->sizeDelta = {side, side};
    auto* square = root->AddComponent<Image>();
    square->SetRounded(radius);
    square->color = Style::Palette::CELL_EMPTY;
    square->shadow.enabled = true;
    square->shadow.color = Style::Palette::SHADOW;
    square->shadow.offset = {0, -8};
    square->shadow.softness = 14;
    auto* button = root->AddComponent<Button>();
    button->targetGraphic = square;

    GameObject* bgObject = UI::Fill("LetterBackground", rt);
    auto* background = bgObject->AddComponent<Image>();
    background->SetRounded(radius);
    background->color = Style::Palette::TASK;  // replaced by the task colour
    // The fill covers the whole square, so it must let touches through to the button beneath; the
    // coin and the letter do the same.
    background->raycastTarget = false;
    bgObject->SetActive(false);

    const float coinSide = Style::Space::COIN_MARKER;
    GameObject* coinObject = UI::Node("Coin", rt, Place::Anchor(Anchor::CENTER).Size({coinSide, coinSide}));
    UI::Coin(coinObject, 7)->raycastTarget = false;
    coinObject->SetActive(false);

    auto* text = UI::Fill("LetterText", rt)->AddComponent<Text>();
    // Derived from the side, so the letter keeps its proportion to the square if the cell size
    // changes.
    text->fontSize = side * Style::Type::BOARD_LETTER_FONT_SHARE;
    text->fontStyle = FontStyle::Bold;
    text->alignment = TextAnchor::MiddleCenter;
    text->horizontalOverflow = HorizontalWrapMode::Overflow;
    text->raycastTarget = false;

    auto* cell = root->AddComponent<Pelloran::WordBoardCell>();
    cell->letterText = text;
    cell->letterBackground = background;
    cell->coinObject = coinObject;
    cell->normalTextColor = Style::Palette::INK;  // a hinted letter sits on the pale square
    cell->foundTextColor = Style::Palette::WHITE;
    // Comes after the fields above, since the state decides which of those parts show.
    cell->SetState(Pelloran::WordBoardCell::State::Blank);
    root->SetActive(true);
    return root;
}

}  // namespace Content
