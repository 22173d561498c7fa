/*
 * Builds the object tree of one board cell in code and offers that builder as a prefab, so pools
 * can make cells from it. The root carries the square, the button and the WordBoardCell component,
 * while the fill, the coin and the letter are children whose pointers are handed to the component
 * afterwards. The root is switched on as the last step, when the cell is wired and blank.
 */
#include "puzzle_ui/WordBoardCell.h"

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace Pelloran {

Engine::GameObject* BuildWordBoardCell(Engine::Transform* parent) {
    using namespace Engine;
    // Built inactive so the cell's Awake sees its fields.
    GameObject* root = GameObject::CreateUI("WordBoardCell", parent, false);
    RectTransform* rt = root->rectTransform();
    // With the anchors at one point, sizeDelta is the real side. Both boards read it back: the
    // grid to work out its scale, the list to size its holders.
    rt->anchorMin = rt->anchorMax = rt->pivot = {0.5f, 0.5f};
    rt->sizeDelta = {WORD_BOARD_CELL_SIZE, WORD_BOARD_CELL_SIZE};
    auto* square = root->AddComponent<Image>();
    square->SetRounded(WORD_BOARD_CELL_RADIUS);
    square->color = Color::White().WithAlpha(0.6f);
    square->shadow.enabled = true;
    square->shadow.color = Color(0, 0, 0, 0.2f);
    square->shadow.offset = {0, -8};
    square->shadow.softness = 14;
    auto* button = root->AddComponent<Button>();
    button->targetGraphic = square;

    GameObject* bgObject = GameObject::CreateUI("LetterBackground", rt);
    bgObject->rectTransform()->Stretch();
    auto* background = bgObject->AddComponent<Image>();
    background->SetRounded(WORD_BOARD_CELL_RADIUS);
    background->color = Color::Hex("#E67E22");  // replaced by the task colour
    // Fill, coin and letter all give up raycasts, so a press anywhere on the cell goes to the
    // square the button uses.
    background->raycastTarget = false;
    bgObject->SetActive(false);

    GameObject* coinObject = GameObject::CreateUI("Coin", rt);
    RectTransform* coinRect = coinObject->rectTransform();
    coinRect->anchorMin = coinRect->anchorMax = coinRect->pivot = {0.5f, 0.5f};
    coinRect->sizeDelta = {WORD_BOARD_COIN_SIZE, WORD_BOARD_COIN_SIZE};
    auto* coin = coinObject->AddComponent<Image>();
    coin->shape = Image::Shape::Circle;
    coin->color = Color::Hex("#F1C40F");
    coin->outline.enabled = true;
    coin->outline.color = Color::Hex("#D4AC0D");
    coin->outline.width = 7;
    coin->raycastTarget = false;
    coinObject->SetActive(false);

    GameObject* textObject = GameObject::CreateUI("LetterText", rt);
    textObject->rectTransform()->Stretch();
    auto* text = textObject->AddComponent<Text>();
    text->fontSize = WORD_BOARD_CELL_FONT_SIZE;
    text->fontStyle = FontStyle::Bold;
    text->alignment = TextAnchor::MiddleCenter;
    text->horizontalOverflow = HorizontalWrapMode::Overflow;
    text->raycastTarget = false;

    auto* cell = root->AddComponent<WordBoardCell>();
    cell->letterText = text;
    cell->letterBackground = background;
    cell->coinObject = coinObject;
    cell->normalTextColor = Color::Hex("#2C3E50");  // a hinted letter sits on the pale square
    cell->foundTextColor = Color::White();
    // Needs the references assigned above, because the state decides which of those parts show.
    cell->SetState(WordBoardCell::State::Blank);
    root->SetActive(true);
    return root;
}

Engine::Prefab WordBoardCellPrefab() { return Engine::Prefab{WORD_BOARD_CELL_PREFAB, &BuildWordBoardCell}; }

}  // namespace Pelloran
